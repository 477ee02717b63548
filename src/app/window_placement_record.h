#pragma once
// The remembered state of one diagram window: where its frame stood in the main window's
// area, whether it was maximised or minimised, and its view's display state. Stored as
// little-endian 32-bit integers in a fixed order; older records stop earlier.
#include <QByteArray>

#include <optional>

#include "model/services/view_context.h"
#include "platform/geometry.h"

// Show states, numbered as the window system numbers them.
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;

// The version every record is written with; records of version 0 to 3 come from older
// programs and hold fewer fields.
constexpr int kWindowRecordVersion = 4;

struct WindowPlacementRecord {
    int flags = 0;
    int showCmd = kShowNormal;
    CPoint ptMinPosition{-1, -1};
    CPoint ptMaxPosition{-1, -1};
    CRect rcNormalPosition;
    ViewPlacementState view;
};

QByteArray EncodeWindowRecord(const WindowPlacementRecord& record);

// The record written with `version`, or nothing when it is damaged: shorter than the
// fields of its version, or with a zoom no window can have. The display state of an older
// version keeps its defaults for the fields it lacks.
std::optional<WindowPlacementRecord> DecodeWindowRecord(const QByteArray& bytes, int version,
                                                        const ViewPlacementState& defaults = {});
