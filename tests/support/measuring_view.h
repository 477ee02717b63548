#pragma once
// Test windows that measure their texts: with fixed metrics (FakeTextMeasurer), for layout
// tests independent of the machine's fonts, or with Qt's fonts (QtTextMeasurer), for tests
// that paint.
#include "common/text_measurer.h"
#include "support/fake_services.h"
#include "support/fake_text_measurer.h"

class MeasuringView : public FakeView, public TextMeasuringView {
public:
    const TextMeasurer& GetTextMeasurer() const override { return measurer; }
    FakeTextMeasurer measurer;
};

class QtMeasuringView : public FakeView, public TextMeasuringView {
public:
    const TextMeasurer& GetTextMeasurer() const override { return measurer; }
    QtTextMeasurer measurer;
};
