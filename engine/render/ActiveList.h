// The components of one kind that are active and enabled, kept up to date from their
// OnEnable / OnDisable, so the renderer walks a short list instead of every object.
#pragma once

#include <algorithm>
#include <vector>

namespace engine::detail {

template <class T>
class ActiveList {
public:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
    static void Add(T* item, bool& listed) {
        if (listed) return;
        items().push_back(item);
        listed = true;
    }
    static void Remove(T* item, bool& listed) {
        if (!listed) return;
        auto& list = items();
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
        listed = false;
    }
};

}  // namespace engine::detail
