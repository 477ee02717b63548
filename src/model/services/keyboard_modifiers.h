#pragma once
// Which modifier keys are held down now.
class KeyboardModifiers {
public:
    virtual ~KeyboardModifiers() = default;

    virtual bool IsControlDown() const = 0;
    virtual bool IsShiftDown() const = 0;
};
