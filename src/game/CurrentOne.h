#pragma once
// The one object of a kind that the game reaches without knowing its class (the ship,
// the interface): it registers when it starts and leaves when it goes; the latest to
// register is the current one.
//
//     class ShipControl : public CurrentOne<ShipControl> { ... };
//     if (ShipControl* ship = ShipControl::Current()) ship->EnemyIsOut();
#include "engine/core/Context.h"

// Each game (context) has its own current one.
template <class T>
class CurrentOne {
public:
    static T* Current() { return Here().current_; }

protected:
    CurrentOne() = default;
    ~CurrentOne() = default;
    void BecomeCurrent() { Here().current_ = static_cast<T*>(this); }
    void LeaveCurrent() {
        if (Here().current_ == static_cast<T*>(this)) Here().current_ = nullptr;
    }

private:
    // The state of the current game (see Context.h).
    struct State {
        T* current_ = nullptr;
    };
    static State& Here() { return eng::Context::Current().Get<State>(); }
};
