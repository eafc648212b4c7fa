/*
 * Stores what a button does when clicked and runs it. Each Bind overload fills one handler slot
 * with its argument kind and clears the other two, so a later Bind replaces the earlier one but
 * keeps the listeners. Click checks the button and its ancestors, then runs the slot for the
 * stored kind, followed by the listeners.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {

void Button::Bind(std::string handlerName, std::function<void()> handler) {
    handlerName_ = std::move(handlerName);
    argumentKind_ = ButtonArgument::None;
    intArgument_ = 0;
    stringArgument_.clear();
    handler0_ = std::move(handler);
    handlerInt_ = nullptr;
    handlerString_ = nullptr;
}

void Button::Bind(std::string handlerName, int argument, std::function<void(int)> handler) {
    handlerName_ = std::move(handlerName);
    argumentKind_ = ButtonArgument::Int;
    intArgument_ = argument;
    stringArgument_.clear();
    handler0_ = nullptr;
    handlerInt_ = std::move(handler);
    handlerString_ = nullptr;
}

void Button::Bind(std::string handlerName, std::string argument,
                  std::function<void(const std::string&)> handler) {
    handlerName_ = std::move(handlerName);
    argumentKind_ = ButtonArgument::String;
    intArgument_ = 0;
    stringArgument_ = std::move(argument);
    handler0_ = nullptr;
    handlerInt_ = nullptr;
    handlerString_ = std::move(handler);
}

void Button::AddListener(std::function<void()> listener) {
    // Empty functions are dropped here because Click calls every listener unchecked, and calling
    // an empty std::function throws.
    if (listener) listeners_.push_back(std::move(listener));
}

void Button::RemoveAllListeners() { listeners_.clear(); }

std::string Button::argument() const {
    switch (argumentKind_) {
        case ButtonArgument::None: return {};
        case ButtonArgument::Int: return std::to_string(intArgument_);
        case ButtonArgument::String: return stringArgument_;
    }
    return {};
}

Image* Button::targetGraphic() const { return gameObject() ? gameObject()->GetComponent<Image>() : nullptr; }

namespace {
bool GroupsAllowInteraction(const Transform* t) {
    for (; t; t = t->parent()) {
        // The walk starts at the button's own object, so a group there counts too. A disabled
        // group is ignored, and one locked group anywhere above is enough to refuse.
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    }
    return true;
}
}  // namespace

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled() || isDestroyPending()) return false;
    if (!GroupsAllowInteraction(transform())) return false;
    // Copies: a handler may rebind this button, reload the scene or destroy the object.
    Ref<Button> self(this);
    const ButtonArgument kind = argumentKind_;
    const int intArg = intArgument_;
    const std::string strArg = stringArgument_;
    auto h0 = handler0_;
    auto hi = handlerInt_;
    auto hs = handlerString_;
    // A listener added or cleared by a handler takes effect from the next click.
    auto listeners = listeners_;
    switch (kind) {
        case ButtonArgument::None: if (h0) h0(); break;
        case ButtonArgument::Int: if (hi) hi(intArg); break;
        case ButtonArgument::String: if (hs) hs(strArg); break;
    }
    for (auto& l : listeners) l();
    (void)self;
    // True means the click was accepted, even when no handler was bound.
    return true;
}

}  // namespace engine
