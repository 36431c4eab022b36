/*
 * Runs a UI tree each frame: it fits the root to the window, sends pointer input to the object on
 * top and turns widgets into quads for drawing. Touch and hover state is shared by all roots, and
 * the first root in the list routes for them all from Update. Routing goes layout, hover, touches;
 * Raycast finds the target and Send delivers the event. Drawing starts in the hook added by
 * OnEnable, which calls BuildBatches. Raycast and BuildBatches order panels and widgets by the
 * same rules, so a change to one must be made in the other.
 */
#include "engine/gui/UIRoot.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIAnchor.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UISound.h"
#include "engine/gui/UIStretch.h"
#include "engine/gui/UITextFeed.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// One finger from Began to its end. The pressed object keeps getting the events even when the
// finger leaves it, and the Ref allows for it being destroyed meanwhile.
struct TouchState {
    Ref<GameObject> pressed;
    Vector2 start, last;
    bool dragging = false;
};

struct RootState {
    std::optional<ScreenRatios> ratios;
    std::vector<Ref<UIRoot>> roots;
    std::map<int, TouchState> touches;
    Ref<GameObject> hovered;
    // Where the pointer was when first read. Until it leaves this spot there is no hover, so a
    // resting mouse highlights nothing at the start.
    Vector3 firstMouse;
    bool mouseSeen = false;
    bool mouseMoved = false;
    Vector2 touchPosition;
};
RootState& State() {
    static RootState s;
    return s;
}

// Pre-order over active objects, numbering them.
template <class F>
void Walk(Transform& t, int& order, const F& visit) {
    // An inactive object hides its whole subtree. Parents get lower numbers than their children
    // and earlier siblings lower than later ones, so at equal depth a higher number lies on top.
    if (!t.gameObject()->activeInHierarchy()) return;
    visit(t, order++);
    for (Transform* c : t.Children()) Walk(*c, order, visit);
}

bool Live(const Component* c) {
    return c && c->isActiveAndEnabled();
}

// Calls `f` on every enabled event handler of the object (a snapshot, so handlers may add or destroy).
template <class F>
void Send(const Ref<GameObject>& target, const char* what, const F& f) {
    GameObject* o = target.Get();
    if (!o || !o->activeInHierarchy() || o->IsDestroying()) return;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : o->Components())
        if (c->enabled() && dynamic_cast<UIEventHandler*>(c.get())) handlers.emplace_back(c.get());
    for (const Ref<Component>& h : handlers) {
        Component* c = h.Get();
        // Checked again for each handler, since an earlier one may have disabled or destroyed it.
        if (!c || !c->isActiveAndEnabled()) continue;
        SafeCall(c, what, [&] { f(*dynamic_cast<UIEventHandler*>(c)); });
    }
}

float PixelScale() {
    return static_cast<float>(Screen::height()) / UIRoot::DESIGN_HEIGHT;
}

// Hover follows the desktop pointer once it has moved, while no finger (or held mouse button) is down.
void RouteHover() {
    RootState& s = State();
    const Vector3 mouse = Input::mousePosition();
    if (!s.mouseSeen) {
        s.mouseSeen = true;
        s.firstMouse = mouse;
    }
    if (!(mouse == s.firstMouse)) s.mouseMoved = true;
    GameObject* now = nullptr;
    // With a finger down this stays null, so the hovered object gets OnHover(false) for the length
    // of the touch.
    if (s.mouseMoved && Input::touchCount() == 0) now = UIRoot::Raycast({mouse.x, mouse.y});
    if (now == s.hovered.Get()) return;
    const Ref<GameObject> before = s.hovered;
    s.hovered = now;
    Send(before, "OnHover", [](UIEventHandler& h) { h.OnHover(false); });
    Send(s.hovered, "OnHover", [](UIEventHandler& h) { h.OnHover(true); });
}

void RouteTouches() {
    RootState& s = State();
    // Text typed for no field is dropped with the frame, so a field selected later does not receive it.
    (void)UITextFeed::frameText();
    // Laid out for the touches of this frame; a game nobody sees gets no touches, and drawing lays out anyway.
    if (!Application::isUnseen()) {
        for (auto& ref : s.roots)
            if (UIRoot* r = ref.Get()) r->ApplyLayout();
    }
    const float scale = PixelScale();
    RouteHover();
    for (const Touch& t : Input::touches()) {
        // Set before the events go out, as handlers read it through currentTouchPosition.
        s.touchPosition = t.position;
        switch (t.phase) {
            case TouchPhase::Began: {
                TouchState st;
                st.pressed = UIRoot::Raycast(t.position);
                st.start = st.last = t.position;
                s.touches[t.fingerId] = st;
                Send(st.pressed, "OnPress", [](UIEventHandler& h) { h.OnPress(true); });
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary: {
                auto it = s.touches.find(t.fingerId);
                if (it == s.touches.end()) break;
                TouchState& st = it->second;
                if (t.position == st.last) break;
                if (!st.dragging) {
                    // Measured in design units, so the threshold scales with the screen: at 540
                    // lines the scale is 0.5, and 5 pixels make the 10 units.
                    const Vector2 total = (t.position - st.start) / scale;
                    if (total.magnitude() >= UIRoot::DRAG_THRESHOLD) {
                        st.dragging = true;
                        Send(st.pressed, "OnDragStart", [](UIEventHandler& h) { h.OnDragStart(); });
                        // The first OnDrag carries the whole way from the press, so the distance
                        // spent reaching the threshold is not lost. Later ones carry just the step
                        // since the last position.
                        Send(st.pressed, "OnDrag", [&](UIEventHandler& h) { h.OnDrag(total); });
                    }
                } else {
                    const Vector2 delta = (t.position - st.last) / scale;
                    Send(st.pressed, "OnDrag", [&](UIEventHandler& h) { h.OnDrag(delta); });
                }
                st.last = t.position;
                break;
            }
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                auto it = s.touches.find(t.fingerId);
                if (it == s.touches.end()) break;
                // Copied and erased first, so the finger is already forgotten when the handlers
                // run.
                const TouchState st = it->second;
                s.touches.erase(it);
                if (st.dragging) Send(st.pressed, "OnDragEnd", [](UIEventHandler& h) { h.OnDragEnd(); });
                Send(st.pressed, "OnPress", [](UIEventHandler& h) { h.OnPress(false); });
                // A click needs a press that never became a drag and an end over the same object;
                // a cancelled touch gives none. The raycast runs after OnPress(false), so a
                // handler that hides or moves the object can prevent the click.
                if (t.phase == TouchPhase::Ended && !st.dragging && st.pressed.Get() &&
                    UIRoot::Raycast(t.position) == st.pressed.Get())
                    Send(st.pressed, "OnClick", [](UIEventHandler& h) { h.OnClick(); });
                break;
            }
        }
    }
}

}  // namespace

ScreenRatios ScreenRatios::Compute(int width, int height) {
    ScreenRatios r;
    // Without a usable size all four ratios stay 1.
    if (width <= 0 || height <= 0) return r;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Integer test, so an exact 16:9 screen never lands on the wide side through rounding.
    if (static_cast<long long>(width) * 9 > static_cast<long long>(height) * 16) {
        // For 2400 x 1080 the test is 21600 > 17280, so ratioHeight = 1920 / 2400 = 0.8 and
        // ratioFull = 1.25.
        r.ratioWidth = 1.f;
        r.ratioHeight = h * 1920.f / (w * 1080.f);
    } else {
        // 1440 x 1080 gives ratioWidth = 1440 / 1920 = 0.75, and ratioFull is 0.75 too.
        r.ratioWidth = w * 1080.f / (h * 1920.f);
        r.ratioHeight = 1.f;
    }
    r.ratioChanged = std::min(r.ratioWidth, r.ratioHeight);
    r.ratioFull = (w / 1920.f) / (h / 1080.f);
    return r;
}

const ScreenRatios& UIRoot::screenRatios() {
    RootState& s = State();
    if (!s.ratios) s.ratios = ScreenRatios::Compute(Screen::width(), Screen::height());
    return *s.ratios;
}

float UIRoot::pixelScale() const {
    return PixelScale();
}

Vector2 UIRoot::contentSize() const {
    // At least 1, so a window of no height does not divide by zero.
    const float h = static_cast<float>(std::max(1, Screen::height()));
    return {DESIGN_HEIGHT * static_cast<float>(Screen::width()) / h, DESIGN_HEIGHT};
}

Vector2 UIRoot::DesignToScreen(Vector2 design) const {
    // On a 1280 x 720 screen the scale is 2/3, so design (300, 0) lands on pixel (640 + 200, 360)
    // = (840, 360).
    return {Screen::width() * 0.5f + design.x * pixelScale(), Screen::height() * 0.5f + design.y * pixelScale()};
}

Vector2 UIRoot::ScreenToDesign(Vector2 pixel) const {
    return {(pixel.x - Screen::width() * 0.5f) / pixelScale(), (pixel.y - Screen::height() * 0.5f) / pixelScale()};
}

void UIRoot::PlaceRoot() {
    Transform& t = transform();
    const float s = pixelScale();
    const Vector3 pos{Screen::width() * 0.5f, Screen::height() * 0.5f, 0};
    // Written only when it differs, so an unchanged screen leaves the transform untouched.
    if (!(t.localPosition() == pos)) t.SetLocalPosition(pos);
    if (!(t.localScale() == Vector3(s, s, 1))) t.SetLocalScale({s, s, 1});
}

void UIRoot::ApplyLayout() {
    PlaceRoot();
    // Sizes first, so anchors to a stretched container see its new size.
    for (UIStretch* st : GetComponentsInChildren<UIStretch>())
        if (st->enabled()) st->Apply();
    for (UIAnchor* a : GetComponentsInChildren<UIAnchor>())
        if (a->enabled()) a->Apply();
}

// Gives each collider under the pixel a key of root, panel rank, widget depth and hierarchy
// number, and keeps the greatest. Keys compare from left to right, so the panel outranks the
// widget's depth: (1, 2, 0, 5) beats (1, 1, 9, 8).
GameObject* UIRoot::Raycast(Vector2 pixel) {
    using Key = std::tuple<int, int, int, int>;
    std::optional<Key> best;
    GameObject* hit = nullptr;
    int rootIndex = 0;
    for (auto& ref : State().roots) {
        UIRoot* root = ref.Get();
        if (!Live(root)) continue;
        // Roots enabled later get a higher index and so win over earlier ones.
        ++rootIndex;
        std::vector<std::pair<UIPanel*, int>> panels;
        std::vector<std::pair<UICollider*, int>> colliders;
        int order = 0;
        Walk(root->transform(), order, [&](Transform& t, int n) {
            for (const auto& c : t.gameObject()->Components()) {
                if (!c->enabled()) continue;
                if (auto* p = dynamic_cast<UIPanel*>(c.get())) panels.emplace_back(p, n);
                if (auto* col = dynamic_cast<UICollider*>(c.get())) colliders.emplace_back(col, n);
            }
        });
        std::stable_sort(panels.begin(), panels.end(), [](auto& a, auto& b) {
            return a.first->depth != b.first->depth ? a.first->depth < b.first->depth : a.second < b.second;
        });
        for (auto& [col, n] : colliders) {
            UIPanel* panel = col->GetComponentInParent<UIPanel>();
            // Stays -1 for a collider whose panel is not in the list, which puts it below the
            // colliders of listed panels.
            int rank = -1;
            for (std::size_t i = 0; i < panels.size(); ++i)
                if (panels[i].first == panel) rank = static_cast<int>(i);
            // A fullScreen collider skips both the clip and the bounds test, so it is hit at any
            // pixel and competes by key alone.
            if (!col->fullScreen) {
                if (panel && !panel->screenClip().Contains(pixel)) continue;
                const Vector2 local = col->transform().InverseTransformPoint({pixel.x, pixel.y, 0});
                const Rect b = col->localBounds();
                if (!(local.x >= b.xMin() && local.x <= b.xMax() && local.y >= b.yMin() && local.y <= b.yMax()))
                    continue;
            }
            const UIWidget* w = col->GetComponent<UIWidget>();
            const Key key{rootIndex, rank, w ? w->depth : 0, n};
            if (!best || key > *best) {
                best = key;
                hit = col->gameObject();
            }
        }
    }
    return hit;
}

Vector2 UIRoot::currentTouchPosition() {
    return State().touchPosition;
}

std::vector<UIBatch> UIRoot::BuildBatches() {
    ApplyLayout();
    struct PanelEntry {
        UIPanel* panel;
        int order;
        std::vector<std::pair<UIWidget*, int>> widgets;
    };
    std::vector<PanelEntry> panels;
    std::vector<std::pair<UIWidget*, int>> widgets;
    int order = 0;
    Walk(transform(), order, [&](Transform& t, int n) {
        for (const auto& c : t.gameObject()->Components()) {
            if (!c->enabled()) continue;
            if (auto* p = dynamic_cast<UIPanel*>(c.get())) panels.push_back({p, n, {}});
            if (auto* w = dynamic_cast<UIWidget*>(c.get())) widgets.emplace_back(w, n);
        }
    });
    std::stable_sort(panels.begin(), panels.end(), [](const PanelEntry& a, const PanelEntry& b) {
        return a.panel->depth != b.panel->depth ? a.panel->depth < b.panel->depth : a.order < b.order;
    });
    for (auto& [w, n] : widgets) {
        // A widget whose panel is not in the list, for instance a disabled one, joins no entry and
        // is not drawn.
        UIPanel* owner = w->panel();
        for (PanelEntry& e : panels)
            if (e.panel == owner) e.widgets.emplace_back(w, n);
    }
    std::vector<UIBatch> batches;
    int queue = 3000;
    for (PanelEntry& e : panels) {
        // Numbered even if the panel ends up with no quads, so the numbers follow panel order
        // alone.
        e.panel->SetRenderQueue(queue++);
        std::stable_sort(e.widgets.begin(), e.widgets.end(), [](auto& a, auto& b) {
            return a.first->depth != b.first->depth ? a.first->depth < b.first->depth : a.second < b.second;
        });
        UIBatch batch;
        // An unclipped panel inside a clipped one must be clipped too, so the panels above are
        // asked as well.
        for (const UIPanel* p = e.panel; p;) {
            if (p->clipping) batch.clipped = true;
            const Transform* up = p->transform().parent();
            p = up ? up->gameObject()->GetComponentInParent<UIPanel>() : nullptr;
        }
        batch.clip = e.panel->screenClip();
        for (auto& [w, n] : e.widgets) {
            const float a = w->finalAlpha();
            if (a <= 0.f) continue;
            // Widgets that are not cullable, such as UIParticles, are filled even when their own
            // box lies outside the window.
            if (batch.clipped && w->cullable()) {
                // Whole pages of a list sit outside its window; they cost nothing to skip.
                Vector2 c[4];
                w->worldCorners(c);
                // The box around all four corners holds for a turned or flipped widget as well.
                const Rect box = Rect::MinMaxRect(
                    std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                    std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y}));
                if (!box.Overlaps(batch.clip)) continue;
            }
            Color tint = w->color;
            tint.a = a;
            UIDrawContext ctx(*w, batch.quads);
            w->Fill(ctx, tint);
        }
        if (!batch.quads.empty()) batches.push_back(std::move(batch));
    }
    return batches;
}

void UIRoot::Awake() {
    // A widget needs a panel to be drawn, so the root supplies one for those with none nearer.
    if (!GetComponent<UIPanel>()) gameObject()->AddComponent<UIPanel>();
    PlaceRoot();
}

void UIRoot::OnEnable() {
    State().roots.emplace_back(this);
    // The hook holds a Ref and not a bare pointer, so it can tell when the root has been
    // destroyed.
    Ref<UIRoot> self(this);
    overlayHook = RenderSystem::AddOverlayHook([self] {
        UIRoot* root = self.Get();
        if (!root || !root->isActiveAndEnabled()) return;
        for (const UIBatch& b : root->BuildBatches()) {
            if (b.clipped) Draw2D::PushClip(b.clip);
            for (const UIQuad& q : b.quads) {
                if (q.turned)
                    Draw2D::Corners(q.texture, q.corners, q.uv, q.color);
                else
                    Draw2D::Quad(q.texture, q.screen, q.uv, q.color);
            }
            if (b.clipped) Draw2D::PopClip();
        }
    });
}

void UIRoot::OnDisable() {
    RenderSystem::RemoveOverlayHook(overlayHook);
    overlayHook = 0;
    auto& roots = State().roots;
    // Leaving the list hands the routing to the next root, if there is one.
    std::erase_if(roots, [this](const Ref<UIRoot>& r) { return r.Get() == this || !r.Get(); });
}

void UIRoot::Update() {
    // One root routes for all: the first live one, so touches are routed once a frame.
    auto& roots = State().roots;
    std::erase_if(roots, [](const Ref<UIRoot>& r) { return !r.Get(); });
    if (!roots.empty() && roots.front().Get() == this) RouteTouches();
}

void UIRoot::ResetForTests() {
    RootState& s = State();
    s.ratios.reset();
    s.touches.clear();
    s.hovered = nullptr;
    s.mouseSeen = s.mouseMoved = false;
    // Live roots stay in the list, since OnEnable does not run again for them here.
    std::erase_if(s.roots, [](const Ref<UIRoot>& r) { return !r.Get(); });
    UISound::ResetForTests();
    UITextFeed::ResetForTests();
}

}  // namespace engine
