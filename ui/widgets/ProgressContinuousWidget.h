// ProgressContinuousWidget: a labelled bar for a continuous value against a full value, driven either by the
// toolkit's slider (width <= 0) or, after ResetLength, by setting the foreground sprite's width directly.
// Adapts to the screen once, when created.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "ui/base/AbstractWidget.h"

namespace engine {
class UILabel;
class UISlider;
class UISprite;
}  // namespace engine

class ProgressContinuousWidget : public AbstractWidget {
public:
    // The value of a full bar.
    float fullVal = 1.f;
    // The foreground's full width (design units); <= 0: the slider drives the bar.
    int width = -1;
    engine::Ref<engine::UILabel> labelItem;
    engine::Ref<engine::UILabel> labelValue;
    engine::Ref<engine::UISlider> slider;
    engine::Ref<engine::UISprite> silderBack;
    engine::Ref<engine::UISprite> sliderFore;

    void Awake() override;
    void Start() override {}

    void Init(const std::string& itemStr, float full);
    void SetLabelItem(const std::string& str);
    float FullVal() const { return fullVal; }
    void SetFullVal(float v) { fullVal = v; }
    // From now on the foreground's width is set directly (the slider is switched off); the background takes
    // width, or backWidth.
    void ResetLength(float full, int fullWidth);
    void ResetLengthWithBack(float full, int fullWidth, int backWidth);
    // The label shows val + baseVal (in the format when given, e.g. "{0:F1}"); the bar shows val / fullVal.
    void SetValue(float val);
    void SetValue(float val, const std::string& format);
    void SetValue(float val, float baseVal, const std::optional<std::string>& format);
    // A bar that fills as the value falls from fulBase to fullVal; the label shows val.
    void SetValueReverse(float val, float fulBase);
    // Slider at percent (0..1); the label shows fullVal x percent.
    void SetPercent(float percent);

private:
    void ShowPart(float part);
};
