// A button: bound to one named handler with no argument, an int or a string (each button of a
// menu passes its own value). The Image on the same object is its target graphic: drawn
// darker and slightly smaller while held, dimmed when not interactable.
//
// A click is a press that starts on the button and is released over it. Presses on UI are not
// consumed: the world's own tap handling sees the same press.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Image;

enum class ButtonArgument { None, Int, String };

class Button final : public Component {
public:
    bool interactable = true;
    float pressedScale = 0.93f;
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};   // multiplies the graphic while held
    Color disabledTint{0.62f, 0.62f, 0.62f, 0.55f}; // multiplies it while not interactable

    void Bind(std::string handlerName, std::function<void()> handler);
    void Bind(std::string handlerName, int argument, std::function<void(int)> handler);
    void Bind(std::string handlerName, std::string argument, std::function<void(const std::string&)> handler);
    // Extra listeners run after the bound handler (a click sound, analytics).
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();

    const std::string& handlerName() const { return handlerName_; }
    // The bound argument as text: "3" for an int, the string itself, "" when none.
    std::string argument() const;
    ButtonArgument argumentKind() const { return argumentKind_; }
    int intArgument() const { return intArgument_; }

    // What a completed tap does: runs the handler and the listeners when the button is
    // interactable and active; returns whether it did.
    bool Click();

    // Held down by the pointer right now (the pressed look).
    bool isPressed() const { return pressed_ && pointerInside_; }
    Image* targetGraphic() const;

private:
    friend class UISystem;
    std::string handlerName_;
    ButtonArgument argumentKind_ = ButtonArgument::None;
    int intArgument_ = 0;
    std::string stringArgument_;
    std::function<void()> handler0_;
    std::function<void(int)> handlerInt_;
    std::function<void(const std::string&)> handlerString_;
    std::vector<std::function<void()>> listeners_;
    bool pressed_ = false;
    bool pointerInside_ = false;
};

}  // namespace engine
