/*
 * Queries the window system directly, so the answer does not wait for pending key events.
 */
#include "app/keyboard_state.h"

#include <QGuiApplication>

bool KeyboardState::IsControlDown() const
{
    return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}

bool KeyboardState::IsShiftDown() const
{
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}
