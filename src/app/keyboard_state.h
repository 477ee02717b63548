#pragma once
// The modifier keys as the window system reports them now.
#include "model/services/keyboard_modifiers.h"

class KeyboardState : public KeyboardModifiers {
public:
    bool IsControlDown() const override;
    bool IsShiftDown() const override;
};
