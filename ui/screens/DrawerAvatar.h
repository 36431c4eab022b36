// The main menu's profile drawer: the player picks one of ten avatars ("Avatar_0".."Avatar_9", a 5 x 2 grid of
// ItemAvatarWidget) and edits the nickname. Both are stored at once. A nickname that is empty once its mark-up is
// stripped, or holds a banned word, silently gives way to the stored one. The field takes as many characters as the
// game server accepts for a name, and says how many of them are used.
#pragma once

#include "engine/core/Ref.h"
#include "ui/base/AbstractWidget.h"

namespace engine {
class UIInput;
class UILabel;
class UISprite;
}  // namespace engine

class ItemAvatarWidget : public AbstractWidget {
public:
    static constexpr const char* RES_ITEM_AVATAR = "Prefab/Component/ItemAvatar";
    int index = 0;
    engine::Ref<engine::UISprite> avatar;
    ClickDelegate delUpdate;

    // Item `index` under parent: row 0 holds avatars 0..4 at y 70, row 1 avatars 5..9 at y -80, 160 apart.
    static ItemAvatarWidget* Create(engine::GameObject* parent, int index, ClickDelegate delUpdate);
    ItemAvatarWidget* Init(int itemIndex, ClickDelegate update);
    void OnItemClick(engine::GameObject* go);
    static void BuildTemplate(engine::GameObject& root);
};

class DrawerAvatar : public AbstractWidget {
public:
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::GameObject> btnClose;
    engine::Ref<engine::UISprite> avatar;
    ClickDelegate delupdate;
    engine::Ref<engine::UIInput> input;
    // How many characters the field holds of the most it takes ("7/20").
    engine::Ref<engine::UILabel> labelLimit;

    // Builds the items (instead of the base's caching and adaptation), then refreshes.
    void Start() override;
    void OnDestroy() override;
    void OnUpdate(engine::GameObject* go);
    void OnSubmit();
    void ShowLimit();
    int OldAvatar() const { return oldAvatar; }

    // A drawer panel with the current avatar, the nickname field and the grid (for the gallery and the menu).
    static DrawerAvatar* Build(engine::GameObject* parent);

private:
    int oldAvatar = 0;
};
