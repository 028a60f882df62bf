/*
 * Turns each frame's touches into down, up, click and drag calls on scene objects, and remembers
 * which fingers are over the interface. InstallUi hooks Process into the engine's input phase;
 * Process collects the drawn elements once, hit-tests every touch with HitIn, picks receivers with
 * FindHandler and delivers through Send. One Pointer per finger id lives from Began until the
 * finger ends, is cancelled or vanishes, and Release closes it. All of this sits in the current
 * StateContext and is reached through S(), which empties it when the engine changes.
 */
#include "engine/ui/EventSystem.h"

#include <cmath>
#include <map>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/state/StateContext.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace zr {

namespace {

// One finger's press in progress. Both receivers are chosen at Began and not searched for again,
// so a drag keeps going to the same object after the finger has left it.
struct Pointer {
  Ref<SceneObject> press;  // receives up and click
  Ref<SceneObject> drag;   // receives the drag events
  Vector2 pressPosition;
  Vector2 position;
  bool dragging = false;
  bool eligibleForClick = false;
};

struct State {
  const Engine* engine = nullptr;
  std::map<int, Pointer> pointers;
  std::map<int, bool> over;
  bool mouseOver = false;
  // In screen pixels. S() leaves it alone when the engine changes, so a value set once also holds
  // for later engines on the same state.
  float dragThreshold = 10.f;
};

State& S() {
  State& s = StateContext::Current().Get<State>();
  // Engines run one after another on one state (the app's) start with no
  // pointers either. Refs of another engine's objects read as null already;
  // the maps are dropped anyway.
  if (s.engine != Engine::TryCurrent()) {
    s.pointers.clear();
    s.over.clear();
    s.mouseOver = false;
    s.engine = Engine::TryCurrent();
  }
  return s;
}

template <class I>
bool Handles(const SceneObject& o) {
  // Disabled components don't count, so FindHandler climbs past an object whose only handler is
  // switched off.
  for (auto& c : o.components())
    if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
  return false;
}

// The hit object or its nearest ancestor with a component handling I.
template <class... I>
SceneObject* FindHandler(SceneObject* start) {
  // With several interfaces the nearest object handling any one of them wins: a child with a down
  // handler is chosen before its parent with a click handler.
  for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
    if ((Handles<I>(t->sceneObject()) || ...)) return &t->sceneObject();
  return nullptr;
}

// Calls `fn` on every enabled component of `o` implementing I; the calls may
// destroy or disable anything, so each component is checked before its turn.
template <class I, class F>
void Send(SceneObject* o, F&& fn) {
  if (!o) return;
  std::vector<Ref<Component>> targets;
  // Disabled components are listed too, so one that an earlier handler in this pass enables still
  // gets its call.
  for (auto& c : o->components())
    if (dynamic_cast<I*>(c.get())) targets.push_back(c->ref());
  for (auto& r : targets) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<I*>(c)) fn(*h);
  }
}

// Expects elements in drawing order, bottom first, and scans from the back so the first match is
// the top-most. `depth` receives the index of the match and stays untouched when nothing is hit.
Graphic* HitIn(const std::vector<UiElement>& elements, Vector2 p, int* depth = nullptr) {
  for (size_t i = elements.size(); i-- > 0;) {
    const UiElement& e = elements[i];
    if (!e.blocksRaycasts || !e.graphic->raycastTarget()) continue;
    if (e.clipped && !e.clip.Contains(p)) continue;
    Transform& t = e.graphic->transform();
    const Vector3 s = t.lossyScale();
    // An element squashed to nothing has no usable inverse transform and cannot be hit.
    if (std::abs(s.x) < 1e-8f || std::abs(s.y) < 1e-8f) continue;
    const Vector3 local = t.InverseTransformPoint({p.x, p.y, t.position().z});
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) continue;
    if (e.graphic->HitsLocalPoint({local.x, local.y})) {
      if (depth) *depth = static_cast<int>(i);
      return e.graphic;
    }
  }
  return nullptr;
}

// Ends a press: up first, then click, then the end of a drag. Callers take the pointer out of the
// map beforehand and pass a copy, so a handler that re-enters the routing doesn't find this press
// again.
void Release(Pointer& p, const PointerEventData& e, SceneObject* hit, bool canClick) {
  SceneObject* press = p.press.get();
  Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  // The click handler found from the release point must be the pressed object itself. If a child
  // took the press through its down handler and only its parent handles click, the search returns
  // the parent and no click is sent.
  if (canClick && press && p.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == press)
    Send<IPointerClickHandler>(p.press.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  if (p.dragging) Send<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnEndDrag(e); });
}

}  // namespace

bool EventSystem::IsPointerOverGameObject() {
  State& s = S();
  if (s.mouseOver) return true;
  for (auto& [id, over] : s.over)
    if (over) return true;
  return false;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) {
  State& s = S();
  auto it = s.over.find(fingerId);
  return it != s.over.end() && it->second;
}

std::vector<UiRaycastHit> EventSystem::RaycastAll(Vector2 screenPoint) {
  const std::vector<UiElement> elements = UiSystem::Collect();
  std::vector<UiRaycastHit> hits;
  std::vector<UiElement> rest = elements;
  // Peel hits off the top one at a time, so the order matches drawing.
  while (true) {
    int depth = -1;
    Graphic* g = HitIn(rest, screenPoint, &depth);
    if (!g) break;
    hits.push_back({g, depth});
    // Keeps only what is drawn below the hit, so indices stay valid as depths. With five elements
    // and hits at 4 and 1, the list shrinks to 4, then to 1, and the last pass tests element 0
    // alone.
    rest.resize(static_cast<size_t>(depth));
  }
  return hits;
}

SceneObject* EventSystem::Raycast(Vector2 screenPoint) {
  Graphic* g = HitIn(UiSystem::Collect(), screenPoint);
  return g ? &g->sceneObject() : nullptr;
}

float EventSystem::dragThreshold() { return S().dragThreshold; }
void EventSystem::SetDragThreshold(float pixels) {
  // Negative, infinite and NaN values are ignored and the old threshold stays. Zero is allowed and
  // starts a drag at the first Moved or Stationary touch.
  if (std::isfinite(pixels) && pixels >= 0.f) S().dragThreshold = pixels;
}

void EventSystem::Process() {
  State& s = S();
  const std::vector<UiElement> elements = UiSystem::Collect();
  // Rebuilt from this frame's touches, so a lifted finger stops counting as over the interface
  // once it is no longer reported.
  s.over.clear();
  s.mouseOver = HitIn(elements, Input::mousePosition()) != nullptr;

  const std::vector<Touch> touches = Input::touches();
  // Fingers that vanished without an end (an input reset) are released quietly.
  for (auto it = s.pointers.begin(); it != s.pointers.end();) {
    bool present = false;
    for (const Touch& t : touches) present = present || t.fingerId == it->first;
    if (present) {
      ++it;
      continue;
    }
    // Built from the last known position with no movement. The dragging flag is carried over, and
    // Release still sends the end of a drag, but never a click.
    PointerEventData e{it->first, it->second.position, {}, it->second.pressPosition, it->second.dragging};
    Pointer p = it->second;
    it = s.pointers.erase(it);
    Release(p, e, nullptr, false);
  }

  for (const Touch& touch : touches) {
    Graphic* hitGraphic = HitIn(elements, touch.position);
    SceneObject* hit = hitGraphic ? &hitGraphic->sceneObject() : nullptr;
    s.over[touch.fingerId] = hit != nullptr;
    PointerEventData e{touch.fingerId, touch.position, touch.deltaPosition, touch.position, false};

    if (touch.phase == TouchPhase::Began) {
      // A second Began for the same finger without an end between them: the old press is closed
      // without a click before the new one starts.
      if (auto old = s.pointers.find(touch.fingerId); old != s.pointers.end()) {
        Pointer p = old->second;
        s.pointers.erase(old);
        Release(p, e, nullptr, false);
      }
      Pointer p;
      p.pressPosition = p.position = touch.position;
      p.eligibleForClick = true;
      p.press = Ref<SceneObject>(FindHandler<IPointerDownHandler, IPointerClickHandler>(hit));
      p.drag = Ref<SceneObject>(FindHandler<IDragHandler>(hit));
      // Stored before the down handlers run, so the press is already registered if one of them
      // re-enters the routing.
      s.pointers[touch.fingerId] = p;
      Send<IPointerDownHandler>(p.press.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
      continue;
    }

    auto it = s.pointers.find(touch.fingerId);
    if (it == s.pointers.end()) continue;  // pressed before routing started
    // Copy: handlers may start other pointers' routing (scripted presses).
    Pointer p = it->second;
    e.pressPosition = p.pressPosition;
    p.position = touch.position;

    if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) {
      // Measured from the press point, not summed along the path. With the default of 10, a press
      // at (100, 100) becomes a drag at (106, 108), since the distance is exactly 10.
      if (p.drag && !p.dragging && (touch.position - p.pressPosition).magnitude() >= s.dragThreshold) {
        p.dragging = true;
        e.dragging = true;
        Send<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnBeginDrag(e); });
        // A press that turns into a drag of something else is no click.
        if (p.press.get() != p.drag.get()) {
          Send<IPointerUpHandler>(p.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
          p.press.Reset();
        }
        // Also covers an object that handles both press and drag: it keeps its press and gets its
        // up at release, but no click.
        p.eligibleForClick = false;
      }
      // Not an else branch: the frame that begins a drag also sends OnDrag if the finger moved in
      // it. A finger at rest sends nothing.
      if (p.dragging && touch.deltaPosition.sqrMagnitude() > 0.f) {
        e.dragging = true;
        Send<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
      }
      // Writes the copy back only if the pointer is still registered, so a press that a handler
      // ended is not brought back.
      if (auto again = s.pointers.find(touch.fingerId); again != s.pointers.end()) again->second = p;
      continue;
    }

    // Ended or cancelled.
    s.pointers.erase(touch.fingerId);
    e.dragging = p.dragging;
    // A cancelled touch gets its up and the end of its drag like an ended one, but no click.
    Release(p, e, hit, touch.phase == TouchPhase::Ended);
  }
}

namespace {
// Marks an engine whose hook is in place. The hook's lambda owns the token, so it expires with the
// hook, and a new engine at the same address is not mistaken for the old one.
struct Installed {
  const Engine* engine;
  std::weak_ptr<int> token;
};
struct InstalledState {
  std::vector<Installed> list;
};
std::vector<Installed>& InstalledList() { return StateContext::Current().Get<InstalledState>().list; }
}  // namespace

bool EventSystem::installed() {
  const Engine* engine = Engine::TryCurrent();
  if (!engine) return false;
  for (auto& i : InstalledList())
    if (i.engine == engine && !i.token.expired()) return true;
  return false;
}

void InstallUi(Engine& engine) {
  auto& list = InstalledList();
  for (auto& i : list)
    if (i.engine == &engine && !i.token.expired()) return;
  // Drops entries whose hook is gone, including an expired one for this engine, so the list
  // doesn't grow as engines come and go.
  std::erase_if(list, [&](const Installed& i) { return i.engine == &engine || i.token.expired(); });
  InstallInput(engine);  // the routing must see this frame's touches
  auto token = std::make_shared<int>(0);
  engine.AddHook(FramePhase::Input, [token] { EventSystem::Process(); });
  list.push_back({&engine, token});
  SetUiDrawSource([](UiDrawList& drawList) {
    drawList.Clear();
    UiSystem::BuildDrawList(drawList);
  });
}

}  // namespace zr
