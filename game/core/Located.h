// A slot through which a lower folder reaches the one object of a higher folder that answers
// it (the gameplay controller, say) without including that folder: the higher folder sets a
// locator once, the lower one asks Current(), which is null while nothing answers.
#pragma once

namespace game {

template <class T>
class Located {
public:
    using Locator = T* (*)();
    static T* Current() { return locator_ ? locator_() : nullptr; }
    static void SetLocator(Locator locator) { locator_ = locator; }

protected:
    ~Located() = default;

private:
    static inline Locator locator_ = nullptr;
};

}  // namespace game
