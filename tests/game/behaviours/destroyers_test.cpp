// Objects that remove themselves after a set time.
#include "engine/core/World.h"
#include "game/behaviours/Destroy.h"
#include "game/behaviours/ObjectDestroyer.h"

#include <gtest/gtest.h>

using engine::GameObject;

// Each case checks the default or set time through the component's own field, then watches the
// object just before and just after that time.
TEST(Destroyers, EachRemovesItsObjectItsSetTimeAfterItStarts) {
    struct Case {
        const char* what;
        float seconds;
        bool useDestroy;
        bool setTime;
    };
    const Case cases[] = {
        {"Destroy, by default", 4.0f, true, false},
        {"Destroy, set to 0.5 s", 0.5f, true, true},
        {"ObjectDestroyer, by default", 1.0f, false, false},
        {"ObjectDestroyer, set to 2.5 s", 2.5f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World world;
        world.Advance(30, 60.0);  // the clock is not at zero when it starts
        GameObject* o = GameObject::Create("effect");
        if (c.useDestroy) {
            auto* d = o->AddComponent<Destroy>();
            // Set before the first Advance, so the value is in place when the component starts.
            if (c.setTime) d->destroyTime = c.seconds;
            EXPECT_FLOAT_EQ(d->destroyTime, c.seconds);
        } else {
            auto* d = o->AddComponent<ObjectDestroyer>();
            if (c.setTime) d->delayTime = c.seconds;
            EXPECT_FLOAT_EQ(d->delayTime, c.seconds);
        }
        // The Ref reads false once the object is gone, so it can still be tested then; the raw
        // pointer `o` can't.
        engine::Ref<GameObject> alive(o);
        world.Advance(1, 60.0);  // it starts here
        // The two checks sit 0.05 s either side of the set time, three frames at 60 a second: for
        // 4.0 s the object must exist at 3.95 s and be gone by 4.05 s.
        world.AdvanceSeconds(double(c.seconds) - 0.05, 60.0);
        EXPECT_TRUE(alive);
        world.AdvanceSeconds(0.1, 60.0);
        EXPECT_FALSE(alive);
    }
}
