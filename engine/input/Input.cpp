#include "engine/input/Input.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/state/StateContext.h"

namespace zr {
namespace {

// One queued raw event. Mouse moves and mouse buttons share the queue with
// touches so their relative order survives to BeginFrame.
enum class EventSource { Touch, MouseButton, MouseMove };

struct RawEvent {
  EventSource source;
  int id;  // finger id or mouse button
  PointerEventKind kind;
  Vector2 position;
};

struct Tracked {
  Touch touch;
  bool fromMouse = false;
};

constexpr int kMouseButtons = 3;

struct InputState {
  std::mutex queueMutex;  // backends may report from an event-watch thread
  std::deque<RawEvent> queue;

  std::vector<Tracked> tracked;  // real touches first, then the mouse's finger
  std::vector<Touch> touches;    // what the game reads this frame
  Vector2 mousePosition;
  bool mouseHeld[kMouseButtons] = {};
  bool mouseDown[kMouseButtons] = {};
  bool mouseUp[kMouseButtons] = {};
  bool simulateWithMouse = true;
};

InputState& State() { return StateContext::Current().Get<InputState>(); }

Tracked* FindTouch(int fingerId, bool fromMouse) {
  for (auto& t : State().tracked)
    if (t.fromMouse == fromMouse && t.touch.fingerId == fingerId) return &t;
  return nullptr;
}

bool IsLive(const Tracked& t) {
  return t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled;
}

bool AnyRealTouchDown() {
  for (auto& t : State().tracked)
    if (!t.fromMouse && IsLive(t)) return true;
  return false;
}

void MoveTouch(Tracked& t, Vector2 position) {
  const Vector2 step = position - t.touch.position;
  if (step.x == 0.0f && step.y == 0.0f) return;
  t.touch.deltaPosition = t.touch.deltaPosition + step;
  t.touch.position = position;
  if (t.touch.phase == TouchPhase::Stationary) t.touch.phase = TouchPhase::Moved;
}

// Applies one event. Returns false when it has to wait for the next frame:
// a finger (or mouse button) changes between down and up at most once per
// frame, so a down and an up in one frame still show as Began, then Ended.
bool Apply(const RawEvent& e, std::vector<int>& blockedFingers, bool& mouseBlocked) {
  InputState& s = State();
  auto blocked = [&](int finger) {
    return std::find(blockedFingers.begin(), blockedFingers.end(), finger) != blockedFingers.end();
  };

  switch (e.source) {
    case EventSource::Touch: {
      if (blocked(e.id)) return false;
      Tracked* t = FindTouch(e.id, false);
      if (t && !IsLive(*t)) return false;  // ended earlier this frame; a new down waits
      switch (e.kind) {
        case PointerEventKind::Down:
          if (t) {  // a missed up: treat the repeated down as a move
            MoveTouch(*t, e.position);
          } else {
            Tracked fresh;
            fresh.touch.fingerId = e.id;
            fresh.touch.position = e.position;
            fresh.touch.phase = TouchPhase::Began;
            // Real touches stay ahead of the mouse's finger.
            auto at = std::find_if(s.tracked.begin(), s.tracked.end(),
                                   [](const Tracked& x) { return x.fromMouse; });
            s.tracked.insert(at, fresh);
            blockedFingers.push_back(e.id);
          }
          return true;
        case PointerEventKind::Move:
          if (t) MoveTouch(*t, e.position);
          return true;
        case PointerEventKind::Up:
        case PointerEventKind::Cancel:
          if (t) {
            MoveTouch(*t, e.position);
            t->touch.phase = e.kind == PointerEventKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            blockedFingers.push_back(e.id);
          }
          return true;
      }
      return true;
    }
    case EventSource::MouseMove: {
      if (mouseBlocked) return false;
      s.mousePosition = e.position;
      if (Tracked* t = FindTouch(0, true); t && IsLive(*t)) MoveTouch(*t, e.position);
      return true;
    }
    case EventSource::MouseButton: {
      if (e.id < 0 || e.id >= kMouseButtons) return true;
      const bool down = e.kind == PointerEventKind::Down;
      if (e.id == 0 && mouseBlocked) return false;
      if (s.mouseDown[e.id] || s.mouseUp[e.id]) return false;  // one change per frame
      if (s.mouseHeld[e.id] == down) {
        s.mousePosition = e.position;
        return true;
      }
      s.mousePosition = e.position;
      s.mouseHeld[e.id] = down;
      (down ? s.mouseDown : s.mouseUp)[e.id] = true;
      if (e.id != 0) return true;
      mouseBlocked = true;
      Tracked* t = FindTouch(0, true);
      if (down && !t && s.simulateWithMouse && !AnyRealTouchDown()) {
        Tracked fresh;
        fresh.fromMouse = true;
        fresh.touch.fingerId = 0;
        fresh.touch.position = e.position;
        fresh.touch.phase = TouchPhase::Began;
        s.tracked.push_back(fresh);
      } else if (!down && t && IsLive(*t)) {
        MoveTouch(*t, e.position);
        t->touch.phase = TouchPhase::Ended;
      }
      return true;
    }
  }
  return true;
}

void Publish() {
  InputState& s = State();
  s.touches.clear();
  for (auto& t : s.tracked) s.touches.push_back(t.touch);
}

}  // namespace

int Input::touchCount() { return static_cast<int>(State().touches.size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = State().touches;
  if (index < 0 || index >= static_cast<int>(touches.size())) return Touch{};
  return touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return State().touches; }
Vector2 Input::mousePosition() { return State().mousePosition; }

bool Input::GetMouseButton(int button) {
  return button >= 0 && button < kMouseButtons && State().mouseHeld[button];
}
bool Input::GetMouseButtonDown(int button) {
  return button >= 0 && button < kMouseButtons && State().mouseDown[button];
}
bool Input::GetMouseButtonUp(int button) {
  return button >= 0 && button < kMouseButtons && State().mouseUp[button];
}

bool Input::simulateTouchWithMouse() { return State().simulateWithMouse; }
void Input::SetSimulateTouchWithMouse(bool on) { State().simulateWithMouse = on; }

void Input::QueueTouch(int fingerId, PointerEventKind kind, Vector2 position) {
  std::lock_guard lock(State().queueMutex);
  State().queue.push_back({EventSource::Touch, fingerId, kind, position});
}

void Input::QueueMouseButton(int button, bool down, Vector2 position) {
  std::lock_guard lock(State().queueMutex);
  State().queue.push_back(
      {EventSource::MouseButton, button, down ? PointerEventKind::Down : PointerEventKind::Up, position});
}

void Input::QueueMouseMove(Vector2 position) {
  std::lock_guard lock(State().queueMutex);
  State().queue.push_back({EventSource::MouseMove, 0, PointerEventKind::Move, position});
}

void Input::BeginFrame() {
  InputState& s = State();
  // Age last frame's state: finished touches go, the rest hold still until an event moves them.
  std::erase_if(s.tracked, [](const Tracked& t) { return !IsLive(t); });
  for (auto& t : s.tracked) {
    t.touch.phase = TouchPhase::Stationary;
    t.touch.deltaPosition = Vector2{};
  }
  for (int b = 0; b < kMouseButtons; ++b) s.mouseDown[b] = s.mouseUp[b] = false;

  std::deque<RawEvent> pending;
  {
    std::lock_guard lock(s.queueMutex);
    pending.swap(s.queue);
  }
  std::deque<RawEvent> deferred;
  std::vector<int> blockedFingers;
  bool mouseBlocked = false;
  for (const RawEvent& e : pending) {
    // Once one event of a finger waits, every later one of it waits too (order is kept).
    const bool fingerWaits = e.source == EventSource::Touch &&
                             std::any_of(deferred.begin(), deferred.end(), [&](const RawEvent& d) {
                               return d.source == EventSource::Touch && d.id == e.id;
                             });
    const bool mouseWaits = e.source != EventSource::Touch &&
                            std::any_of(deferred.begin(), deferred.end(),
                                        [](const RawEvent& d) { return d.source != EventSource::Touch; });
    if (fingerWaits || mouseWaits || !Apply(e, blockedFingers, mouseBlocked)) deferred.push_back(e);
  }
  if (!deferred.empty()) {
    std::lock_guard lock(s.queueMutex);
    // Events queued meanwhile come after the deferred ones.
    for (auto it = deferred.rbegin(); it != deferred.rend(); ++it) s.queue.push_front(*it);
  }
  Publish();
}

void Input::Reset() {
  InputState& s = State();
  {
    std::lock_guard lock(s.queueMutex);
    s.queue.clear();
  }
  s.tracked.clear();
  s.touches.clear();
  s.mousePosition = Vector2{};
  for (int b = 0; b < kMouseButtons; ++b) s.mouseHeld[b] = s.mouseDown[b] = s.mouseUp[b] = false;
  s.simulateWithMouse = true;
}

namespace {

// Which engine already runs the input hook. The hook owns the token, so an
// engine that is gone leaves an expired entry even if a new engine later
// gets the same address.
struct InstallSlot {
  const Engine* engine = nullptr;
  std::weak_ptr<int> token;
};

InstallSlot& Installed() { return StateContext::Current().Get<InstallSlot>(); }

}  // namespace

void InstallInput(Engine& engine) {
  InstallSlot& slot = Installed();
  if (slot.engine == &engine && !slot.token.expired()) return;
  // A new engine starts with no fingers down and nothing queued from the old one.
  Input::Reset();
  auto token = std::make_shared<int>(0);
  engine.AddHook(FramePhase::Input, [token] { Input::BeginFrame(); });
  slot.engine = &engine;
  slot.token = token;
}

}  // namespace zr
