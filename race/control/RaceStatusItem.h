// The ten state objects of a race, one per RaceStatus, held by the controller in an array indexed by the status.
// Each reacts when the race enters it, leaves it, on every rendered frame while current, and when a tutorial step
// suspends or continues the race. Between them they decide the time scale, the music, the HUD windows and when the
// count-down and observer cameras run.
#pragma once

#include <memory>

#include "race/control/RaceStatus.h"

class RaceManager;

class RaceStatusItem {
public:
    RaceStatusItem(RaceManager& mgr, RaceStatus current, RaceStatus next) : mgr(mgr), current(current), next(next) {}
    virtual ~RaceStatusItem() = default;

    virtual void Enter(RaceStatus from) { (void)from; }
    virtual void Leave(RaceStatus to) { (void)to; }
    virtual void Update() {}
    virtual void Suspend() {}
    virtual bool IsSuspended() const { return false; }
    virtual void Continue() {}

    // Switches the race to this status's `next`.
    void MoveStatusNext();

    RaceManager& mgr;
    const RaceStatus current;
    const RaceStatus next;

    // The object the controller keeps for a status.
    static std::unique_ptr<RaceStatusItem> Make(RaceManager& mgr, RaceStatus status);
};

// Idle: the preview before the count-down; the tutorial may hold it.
class RaceStatusPreview : public RaceStatusItem {
public:
    explicit RaceStatusPreview(RaceManager& m) : RaceStatusItem(m, RaceStatus::Idle, RaceStatus::Ready) {}
    void Enter(RaceStatus from) override;
    void Suspend() override { suspended = true; }
    void Continue() override { suspended = false; }
    bool IsSuspended() const override { return suspended; }
    bool suspended = false;
};

// Ready: the count-down camera path.
class RaceStatusCountDown : public RaceStatusItem {
public:
    explicit RaceStatusCountDown(RaceManager& m) : RaceStatusItem(m, RaceStatus::Ready, RaceStatus::Racing) {}
    void Enter(RaceStatus from) override;
    void Leave(RaceStatus to) override;
};

class RaceStatusRacing : public RaceStatusItem {
public:
    explicit RaceStatusRacing(RaceManager& m) : RaceStatusItem(m, RaceStatus::Racing, RaceStatus::Paused) {}
    void Enter(RaceStatus from) override;
    void Leave(RaceStatus to) override;
    void Update() override;
    void Suspend() override;
    void Continue() override;
    bool IsSuspended() const override { return suspended; }
    bool suspended = false;
};

class RaceStatusPaused : public RaceStatusItem {
public:
    explicit RaceStatusPaused(RaceManager& m) : RaceStatusItem(m, RaceStatus::Paused, RaceStatus::Resume) {}
    void Enter(RaceStatus from) override;
};

// Resume: the 3-2-1 on real time after a pause.
class RaceStatusResume : public RaceStatusItem {
public:
    static constexpr float RESUME_SECONDS = 3.f;
    explicit RaceStatusResume(RaceManager& m) : RaceStatusItem(m, RaceStatus::Resume, RaceStatus::Stoped) {}
    void Enter(RaceStatus from) override;
    void Leave(RaceStatus to) override;
    void Update() override;
    float resumeTime = 0.f;
};

// Stoped: the race is over; also the results shown while the after-race replay goes on.
class RaceStatusStoped : public RaceStatusItem {
public:
    explicit RaceStatusStoped(RaceManager& m, RaceStatus current = RaceStatus::Stoped)
        : RaceStatusItem(m, current, RaceStatus::Idle) {}
    void Enter(RaceStatus from) override;
    void Leave(RaceStatus to) override;
};

class RaceStatusStopPBAfterGame : public RaceStatusStoped {
public:
    explicit RaceStatusStopPBAfterGame(RaceManager& m) : RaceStatusStoped(m, RaceStatus::StopAfterGamePB) {}
};

// WaitPB: a replay starts; moves on to Racing at once.
class RaceStatusWaitPB : public RaceStatusItem {
public:
    explicit RaceStatusWaitPB(RaceManager& m) : RaceStatusItem(m, RaceStatus::WaitPB, RaceStatus::Racing) {}
    void Enter(RaceStatus from) override;
    void Leave(RaceStatus to) override;
    void Suspend() override { suspended = true; }
    void Continue() override { suspended = false; }
    bool IsSuspended() const override { return suspended; }
    bool suspended = false;
};

// StopPB: a ghost game ended; a screen flash leads back to the menus.
class RaceStatusStopPB : public RaceStatusItem {
public:
    explicit RaceStatusStopPB(RaceManager& m) : RaceStatusItem(m, RaceStatus::StopPB, RaceStatus::Idle) {}
    void Enter(RaceStatus from) override;
    void Leave(RaceStatus to) override;
    void GotoCarView();
    // Set when a prize match's ghost game leads back to the prize-race screen, which opens "from a race".
    static inline bool fromAwardRank = false;
};

// ARPaused: a pause in a prize match; its alert leaves the scene.
class RaceStatusARPaused : public RaceStatusItem {
public:
    explicit RaceStatusARPaused(RaceManager& m) : RaceStatusItem(m, RaceStatus::ARPaused, RaceStatus::Resume) {}
    void Enter(RaceStatus from) override;
};
