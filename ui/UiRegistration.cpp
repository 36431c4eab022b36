#include "ui/UiRegistration.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/gui/UIEvents.h"
#include "profile/services/UiServices.h"
#include "ui/widgets/ItemMarkCornerWidget.h"

namespace ui {
namespace {

class FrameworkServices : public services::UiServices {
public:
    void BindClick(services::AbstractWidget& widget) override {
        engine::UIEventListener::Get(widget.gameObject())->onClick = widget.Delegate();
    }
};

}  // namespace

void RegisterUi() {
    engine::Resources::Register(ItemMarkCornerWidget::RES_PATH, &ItemMarkCornerWidget::BuildTemplate);
    services::Registered<services::UiServices>::Register(std::make_unique<FrameworkServices>());
}

}  // namespace ui
