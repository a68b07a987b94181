#pragma once
// The one object of a kind that the game reaches without knowing its class (the ship,
// the interface): it registers when it starts and leaves when it goes; the latest to
// register is the current one.
//
//     class ShipControl : public CurrentOne<ShipControl> { ... };
//     if (ShipControl* ship = ShipControl::Current()) ship->EnemyIsOut();

template <class T>
class CurrentOne {
public:
    static T* Current() { return current_; }

protected:
    CurrentOne() = default;
    ~CurrentOne() = default;
    void BecomeCurrent() { current_ = static_cast<T*>(this); }
    void LeaveCurrent() {
        if (current_ == static_cast<T*>(this)) current_ = nullptr;
    }

private:
    static inline T* current_ = nullptr;
};
