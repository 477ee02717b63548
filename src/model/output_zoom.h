#pragma once
// The zoom of the two output panes (textual MLD and SQL script): a percentage kept in the
// document's settings and saved with the model. A value out of range does not stop at the
// nearest bound: it comes back to a fixed value, so that a damaged or old file and a
// wheel pushed too far give the same result.
namespace OutputZoom {
constexpr int kStepMld = 1; // percent per Ctrl+wheel notch in the MLD pane
constexpr int kStepSql = 2; // and in the SQL pane
} // namespace OutputZoom

// Below 20 gives 100, 20 to 49 gives 50, above 400 gives 150; 50 to 400 stay.
int ClampOutputZoom(int percent);

// One Ctrl+wheel notch: `step` up or down from `percent`, then brought back into range.
int StepOutputZoom(int percent, int step, bool up);
