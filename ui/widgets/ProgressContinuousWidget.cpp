/*
 * Shows a value as a bar and a number. The width field picks the mode: ShowPart hands the fraction
 * to the slider until ResetLength gives a positive width, and from then on resizes the foreground
 * sprite. The fraction is taken against fullVal, so Init or ResetLength should set that before
 * SetValue.
 */
#include "ui/widgets/ProgressContinuousWidget.h"

#include "engine/gui/UILabel.h"
#include "engine/gui/UISlider.h"
#include "engine/gui/UISprite.h"
#include "profile/Format.h"

void ProgressContinuousWidget::Awake() {
    CacheObject();
    AdaptView();
}

void ProgressContinuousWidget::Init(const std::string& itemStr, float full) {
    SetLabelItem(itemStr);
    fullVal = full;
}

void ProgressContinuousWidget::SetLabelItem(const std::string& str) {
    if (auto* l = labelItem.Get()) l->text = str;
}

void ProgressContinuousWidget::ResetLength(float full, int fullWidth) {
    ResetLengthWithBack(full, fullWidth, fullWidth);
}

void ProgressContinuousWidget::ResetLengthWithBack(float full, int fullWidth, int backWidth) {
    fullVal = full;
    width = fullWidth;
    if (auto* back = silderBack.Get()) back->width = static_cast<float>(backWidth);
    // The slider is switched off but its reference must stay set, since ShowPart returns early
    // without one in either mode.
    if (auto* s = slider.Get()) s->SetEnabled(false);
}

void ProgressContinuousWidget::SetValue(float val) {
    SetValue(val, 0.f, std::nullopt);
}

void ProgressContinuousWidget::SetValue(float val, const std::string& format) {
    SetValue(val, 0.f, format);
}

// Part of the full bar (a full value of 0 shows an empty bar rather than dividing by zero).
void ProgressContinuousWidget::ShowPart(float part) {
    auto* s = slider.Get();
    if (s == nullptr) return;
    if (width <= 0) {
        s->SetValue(part);
    } else if (auto* fore = sliderFore.Get()) {
        // The width is cut to a whole unit: 300 wide at part 0.333 gives 99.
        fore->width = static_cast<float>(static_cast<int>(static_cast<float>(width) * part));
    }
}

void ProgressContinuousWidget::SetValue(float val, float baseVal, const std::optional<std::string>& format) {
    const float shown = val + baseVal;
    if (auto* l = labelValue.Get()) l->text = format ? Format(*format, shown) : FormatNumber(shown);
    // The base counts in the label alone: val 30, baseVal 10 and fullVal 60 show 40 beside a
    // half-full bar.
    ShowPart(fullVal != 0.f ? val / fullVal : 0.f);
}

void ProgressContinuousWidget::SetValueReverse(float val, float fulBase) {
    if (auto* l = labelValue.Get()) l->text = FormatNumber(val);
    if (width <= 0) {
        ShowPart(fullVal != 0.f ? val / fullVal : 0.f);
        return;
    }
    const float span = fulBase - fullVal;
    // With fulBase 10 and fullVal 4, a value of 7 gives 3 / 6, half a bar. Equal ends leave no
    // span to divide by and count as full.
    ShowPart(span != 0.f ? (fulBase - val) / span : 1.f);
}

void ProgressContinuousWidget::SetPercent(float percent) {
    if (auto* s = slider.Get()) s->SetValue(percent);
    if (auto* l = labelValue.Get()) l->text = FormatNumber(fullVal * percent);
}
