// ParticleConstant: the UI's particle effects, each a template under "Prefab/Particle/" placed under a UI object
// and tied to the widget whose draw order it follows (PimUIRenderQueueToWidget) and to the parent whose scale it
// follows (ParticleWidget). The item light (a warm glow with rising sparks behind a coin or N2O icon) is the one
// the screens use; the others are small single-glow effects in the same style.
//
// All operations instantiate the template, make it a child of `parent` and place it; they answer none when the
// template is not registered or parent is none.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class Transform;
class UIWidget;
}  // namespace engine

class ParticleConstant {
public:
    static constexpr const char* RES_EFFECT_WIN = "Prefab/Particle/EffectWin";
    static constexpr const char* RES_EFFECT_BOX = "Prefab/Particle/EffectBox";
    static constexpr const char* RES_EFFECT_OPEN_BOX = "Prefab/Particle/EffectOpenBox";
    static constexpr const char* RES_EFFECT_PROP_BG_01 = "Prefab/Particle/EffectProp01";
    static constexpr const char* RES_EFFECT_PROP_BG_02 = "Prefab/Particle/EffectProp02";
    static constexpr const char* RES_EFFECT_PROP_BG_03 = "Prefab/Particle/EffectProp03";
    static constexpr const char* RES_EFFECT_BTN_SCAN = "Prefab/Particle/EffectBtnScan";
    static constexpr const char* RES_EFFECT_HALO_NEW = "Prefab/Particle/EffectHaloNew";
    static constexpr const char* RES_EFFECT_UPGRADE_ASSISTANT = "Prefab/Particle/EffectUpgradeAssistant";
    static constexpr const char* RES_EFFECT_FOCUS = "Prefab/Particle/EffectFocus";
    static constexpr const char* RES_EFFECT_LINE = "Prefab/Particle/EffectLine";
    static constexpr const char* RES_EFFECT_UPGRADE_PERFORMANCE01 = "Prefab/Particle/EffectUpgradePerformance01";
    static constexpr const char* RES_EFFECT_UPGRADE_PERFORMANCE02 = "Prefab/Particle/EffectUpgradePerformance02";
    static constexpr const char* RES_EFFECT_ITEM_LIGHT = "Prefab/Particle/EffectItemLight";
    static constexpr const char* RES_EFFECT_ITEM_LIGHT_MOVE = "Prefab/Particle/EffectItemLightMove";
    static constexpr const char* RES_EFFECT_ITEM_LIGHT_BIG = "Prefab/Particle/EffectItemLightBig";
    static constexpr const char* RES_EFFECT_ITEM_LIGHT_MIDDLE = "Prefab/Particle/EffectItemLightMIDDLE";

    // Registers the seventeen templates.
    static void RegisterTemplates();

    // The win burst: answers the burst times 1, 1.5, 1.8, 2.3 and 3.
    static std::vector<float> ShowEffectWin(engine::GameObject* parent, engine::GameObject* objRef);
    static engine::GameObject* ShowEffectBox(engine::GameObject* parent, engine::UIWidget* widget);
    static void ShowEffectOpenBox(engine::GameObject* parent, engine::UIWidget* widget);
    static engine::GameObject* ShowEffectPropBG01(engine::GameObject* parent, engine::Transform* adaptParent,
                                                  engine::GameObject* objRef, engine::UIWidget* widget);
    static void ShowEffectPropBG02(engine::GameObject* parent, engine::Transform* adaptParent,
                                   engine::GameObject* objRef, engine::UIWidget* widget);
    static void ShowEffectPropBG03(engine::GameObject* parent, engine::Transform* adaptParent,
                                   engine::GameObject* objRef, engine::UIWidget* widget);
    static void ShowEffectBtnScan(engine::GameObject* parent, engine::GameObject* objRef, engine::UIWidget* widget);
    // At objRef's place, or at the parent's origin without it.
    static void ShowEffectHaloNew(engine::GameObject* parent, engine::Transform* adaptParent,
                                  engine::GameObject* objRef, engine::UIWidget* widget);
    static engine::GameObject* ShowEffectUpgradeAssistant(engine::GameObject* parent, engine::Transform* adaptParent,
                                                          engine::UIWidget* widget);
    static engine::GameObject* ShowEffectUpgradePerformance01(engine::GameObject* parent,
                                                              engine::Transform* adaptParent, engine::UIWidget* widget);
    static engine::GameObject* ShowEffectUpgradePerformance02(engine::GameObject* parent,
                                                              engine::Transform* adaptParent, engine::UIWidget* widget);
    static engine::GameObject* ShowEffectFocus(engine::GameObject* parent, engine::Transform* adaptParent,
                                               engine::UIWidget* widget,
                                               std::optional<engine::Vector3> pos = std::nullopt);
    static engine::GameObject* ShowEffectLine(engine::GameObject* parent, engine::Transform* adaptParent,
                                              engine::UIWidget* widget);
    // The item lights: at the widget's local place, drawn just over the widget.
    static engine::GameObject* ShowEffectItemLight(engine::GameObject* parent, engine::UIWidget* widget);
    static engine::GameObject* ShowEffectItemLightMove(engine::GameObject* parent, engine::UIWidget* widget);
    static engine::GameObject* ShowEffectItemLightMiddle(engine::GameObject* parent, engine::UIWidget* widget);
    static engine::GameObject* ShowEffectItemLightBig(engine::GameObject* parent, engine::UIWidget* widget);

    // Re-parents a line effect keeping its world place, then sets x to x * (1 - ratioWidth) when ratioWidth is
    // above 0.9 (else 0), y and z 0, no rotation, unit scale.
    static void ResetEffectLine(engine::GameObject* parent, engine::GameObject* effect);
};
