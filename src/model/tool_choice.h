#pragma once
// The tool of the program's windows: one choice for every open model, which the ribbon
// shows, and the kind in force before the last switch to the select tool (a right click
// brings it back). The gestures stay with each window.
#include "model/draw_kinds.h"

struct ToolChoice {
    // An element `DrawType`, or TOOL_SELECT, TOOL_CASSER_ARC, TOOL_VIGNETTE.
    int kind = TOOL_SELECT;
    int previousKind = TOOL_SELECT;
};
