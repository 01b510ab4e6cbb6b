/*
 * Plays the part of an ad network offline, with one Unit per format and ad unit id that moves from
 * Idle through Loading and Ready to Showing. Calls and clicks change the state at once but only
 * queue their callbacks; Pump, the frame step, advances open adverts, picks out the callbacks that
 * are due and hands them to Deliver, which finishes loads and tells the listener. Adverts appear
 * through one HouseAdView per format, made on first use and shared by that format's units. Nothing
 * loads until the callback queued by Initialize has been delivered.
 */
#include "engine/ads/SimulatedMediationSdk.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// kind indexes the table unchecked, so the names must keep the order of the Kind enumerators and a
// new kind needs its name here.
const char* KindName(int kind) {
  static const char* const names[] = {"initialised", "loaded",  "load-failed", "shown", "display-failed",
                                      "clicked",     "revenue", "closed",      "reward"};
  return names[kind];
}

const char* StateName(SimulatedMediationSdk::UnitState s) {
  switch (s) {
    case SimulatedMediationSdk::UnitState::Idle:
      return "idle";
    case SimulatedMediationSdk::UnitState::Loading:
      return "loading";
    case SimulatedMediationSdk::UnitState::Ready:
      return "ready";
    case SimulatedMediationSdk::UnitState::Showing:
      return "showing";
  }
  return "?";
}

}  // namespace

SimulatedMediationSdk::SimulatedMediationSdk(SimulatedSdkSettings settings) : settings_(std::move(settings)) {
  units_.reserve(8);
  pending_.reserve(32);
  due_.reserve(32);
}

SimulatedMediationSdk::~SimulatedMediationSdk() = default;

double SimulatedMediationSdk::Now() const { return Time::realtimeSinceStartup(); }

// Stores the unit as an index, since units_ may move its elements when it grows; units are never
// erased here, so the index stays right. A delay of 0 still waits for a Pump.
void SimulatedMediationSdk::Queue(double delay, Kind kind, int unit, int error) {
  pending_.push_back({Now() + delay, kind, unit, error});
}

// ---------------------------------------------------------------- set-up

void SimulatedMediationSdk::Initialize() {
  if (initialized_ || initializing_) return;
  if (!hasKey_) {
    Log::Error("mediation SDK: no SDK key was given; the SDK stays uninitialised");
    return;
  }
  initializing_ = true;
  Queue(settings_.initLatency, Kind::Initialized, -1);
}

// Adds an Idle unit for a pair it has not met, which can move the others, so references taken
// earlier must not be used after a call.
SimulatedMediationSdk::Unit& SimulatedMediationSdk::UnitFor(AdFormat format, const std::string& id) {
  for (Unit& u : units_)
    if (u.format == format && u.id == id) return u;
  Unit& u = units_.emplace_back();
  u.format = format;
  u.id = id;
  return u;
}

bool SimulatedMediationSdk::Ready(AdFormat format, const std::string& id) const {
  for (const Unit& u : units_)
    if (u.format == format && u.id == id) return u.state == UnitState::Ready;
  return false;
}

bool SimulatedMediationSdk::IsInterstitialReady(const std::string& id) const {
  return Ready(AdFormat::Interstitial, id);
}
bool SimulatedMediationSdk::IsRewardedReady(const std::string& id) const { return Ready(AdFormat::Rewarded, id); }

AdInfo SimulatedMediationSdk::InfoOf(const Unit& u) const {
  AdInfo info;
  info.format = u.format;
  info.adUnitId = u.id;
  info.networkName = settings_.networkName;
  info.networkPlacement = std::string("house_") + AdFormatName(u.format);
  info.placement = AdFormatName(u.format);
  // Read at delivery, after Show has counted the attempt: the first showing reports house-1.
  info.creativeId = "house-" + std::to_string(u.shows);
  info.revenue = u.format == AdFormat::Banner         ? settings_.bannerRevenue
                 : u.format == AdFormat::Interstitial ? settings_.interstitialRevenue
                                                      : settings_.rewardedRevenue;
  return info;
}

HouseAdView& SimulatedMediationSdk::ViewFor(AdFormat format) {
  auto& v = views_[static_cast<int>(format)];
  if (!v) {
    const std::string& prefab = format == AdFormat::Banner         ? settings_.bannerPrefab
                                : format == AdFormat::Interstitial ? settings_.interstitialPrefab
                                                                   : settings_.rewardedPrefab;
    v = std::make_unique<HouseAdView>(static_cast<HouseAdView::Listener&>(*this), prefab);
  }
  return *v;
}

HouseAdView* SimulatedMediationSdk::view(AdFormat format) const { return views_[static_cast<int>(format)].get(); }

// ---------------------------------------------------------------- banner

void SimulatedMediationSdk::CreateBanner(const std::string& id) {
  if (!initialized_) return;
  Unit& u = UnitFor(AdFormat::Banner, id);
  if (u.state != UnitState::Idle) return;
  u.state = UnitState::Loading;
  ++u.loads;
  // Banners do not consult the noFill and loadFailures settings, so this load ends in Loaded.
  Queue(settings_.loadLatency, Kind::Loaded, IndexOf(u));
}

void SimulatedMediationSdk::ShowBanner(const std::string& id) {
  if (!initialized_) return;
  Unit& u = UnitFor(AdFormat::Banner, id);
  if (u.bannerVisible) return;
  // Remembered even while the banner is not loaded; Deliver then shows it when the load completes.
  u.bannerVisible = true;
  if (u.state == UnitState::Ready || u.state == UnitState::Showing) {
    ViewFor(AdFormat::Banner).Show();
    u.state = UnitState::Showing;
    ++u.shows;
    Queue(0, Kind::Revenue, IndexOf(u));
  }
}

void SimulatedMediationSdk::HideBanner(const std::string& id) {
  for (Unit& u : units_)
    if (u.format == AdFormat::Banner && u.id == id) {
      u.bannerVisible = false;
      // Back to Ready and not Idle: a hidden banner stays loaded and can be shown again without
      // another load.
      if (u.state == UnitState::Showing) u.state = UnitState::Ready;
    }
  if (HouseAdView* v = view(AdFormat::Banner)) v->Hide();
}

// ---------------------------------------------------------------- full-screen adverts

void SimulatedMediationSdk::Load(AdFormat format, const std::string& id) {
  if (!initialized_) return;
  Unit& u = UnitFor(format, id);
  if (u.state != UnitState::Idle) return;  // already loading, ready or on screen
  u.state = UnitState::Loading;
  // Takes the count before the increment: with loadFailures 2, attempts 0 and 1 fail and the third
  // load succeeds, unless noFill fails them all.
  const int attempt = u.loads++;
  if (settings_.noFill)
    Queue(settings_.loadLatency, Kind::LoadFailed, IndexOf(u), kAdErrorNoFill);
  else if (attempt < settings_.loadFailures)
    Queue(settings_.loadLatency, Kind::LoadFailed, IndexOf(u), kAdErrorNetwork);
  else
    Queue(settings_.loadLatency, Kind::Loaded, IndexOf(u));
}

void SimulatedMediationSdk::Show(AdFormat format, const std::string& id) {
  Unit& u = UnitFor(format, id);
  // UnitFor has made a unit even for an unknown id, so the failure has an index to travel with.
  // This refusal is not counted in shows.
  if (u.state != UnitState::Ready) {
    Queue(0, Kind::DisplayFailed, IndexOf(u), kAdErrorNotReady);
    return;
  }
  const int attempt = u.shows++;
  // Another full-screen advert already up, a failure the settings ask for, or a view that cannot
  // be drawn: the advert is used up and the display fails.
  const bool other = std::any_of(units_.begin(), units_.end(), [&](const Unit& o) {
    return &o != &u && o.format != AdFormat::Banner && o.state == UnitState::Showing;
  });
  // The view is shown last in the chain, so an advert refused by the first two tests never flashes
  // up. Failed attempts count in shows too: with displayFailures 1, the first fails and the second
  // can show.
  if (other || attempt < settings_.displayFailures || !ViewFor(format).Show()) {
    u.state = UnitState::Idle;
    Queue(0, Kind::DisplayFailed, IndexOf(u), kAdErrorDisplay);
    return;
  }
  u.state = UnitState::Showing;
  u.shownAt = Now();
  u.rewarded = false;
  ViewFor(format).SetTimes(settings_.closeDelay, format == AdFormat::Rewarded ? settings_.rewardSeconds : -1);
  Queue(0, Kind::Displayed, IndexOf(u));
  Queue(0, Kind::Revenue, IndexOf(u));
}

// Finds the unit by comparing views, since the click brings only the view. The unit is Idle at
// once, so a new load may begin before Hidden is delivered.
void SimulatedMediationSdk::OnViewClosed(HouseAdView& v) {
  for (Unit& u : units_) {
    if (u.format == AdFormat::Banner || u.state != UnitState::Showing || view(u.format) != &v) continue;
    v.Hide();
    u.state = UnitState::Idle;
    Queue(0, Kind::Hidden, IndexOf(u));
  }
}

void SimulatedMediationSdk::OnViewClicked(HouseAdView& v) {
  for (Unit& u : units_)
    if (u.state == UnitState::Showing && view(u.format) == &v) Queue(0, Kind::Clicked, IndexOf(u));
}

// ---------------------------------------------------------------- the frame loop

void SimulatedMediationSdk::Pump() {
  const double now = Now();
  // Open adverts: the close countdown, and the reward once watched long enough.
  for (Unit& u : units_) {
    if (u.format == AdFormat::Banner || u.state != UnitState::Showing) continue;
    const double up = now - u.shownAt;
    const bool rewardedAd = u.format == AdFormat::Rewarded;
    // Only a Showing unit gets here, so closing before rewardSeconds have passed earns nothing;
    // the flag keeps it to one reward per showing.
    if (rewardedAd && !u.rewarded && up >= settings_.rewardSeconds) {
      u.rewarded = true;
      Queue(0, Kind::Reward, IndexOf(u));
    }
    if (HouseAdView* v = view(u.format))
      v->SetTimes(settings_.closeDelay - up, rewardedAd ? (u.rewarded ? -1 : settings_.rewardSeconds - up) : -1);
  }
  // Callbacks due now, in the order they became due; those they queue wait for the next frame.
  // (By hand, keeping both lists' orders: the standard stable algorithms take a buffer from the heap.)
  due_.clear();
  // Kept entries slide down over the gaps: if the first of three is due, the other two move to
  // places 0 and 1 and resize drops the tail.
  size_t kept = 0;
  for (size_t i = 0; i < pending_.size(); ++i) {
    if (pending_[i].due > now) {
      if (kept != i) pending_[kept] = std::move(pending_[i]);
      ++kept;
    } else {
      due_.push_back(std::move(pending_[i]));
    }
  }
  pending_.resize(kept);
  // The strict comparison leaves equal times in queue order, so Displayed stays ahead of the
  // Revenue queued right after it.
  for (size_t i = 1; i < due_.size(); ++i)  // an insertion sort: stable, and the list is short
    for (size_t j = i; j > 0 && due_[j].due < due_[j - 1].due; --j) std::swap(due_[j], due_[j - 1]);
  // Listeners may call back into the SDK here; what they queue goes to pending_, so due_ does not
  // change under the loop. A listener must not call Pump, which would clear due_.
  for (const Pending& p : due_) Deliver(p);
  if (!due_.empty()) RefreshDebugger();
}

void SimulatedMediationSdk::Deliver(const Pending& p) {
  if (p.kind == Kind::Initialized) {
    initializing_ = false;
    // Set before the callback, so the listener can start loading from inside it.
    initialized_ = true;
    if (listener_) listener_->OnSdkInitialized({settings_.countryCode, settings_.consentDialogState});
    return;
  }
  if (p.unit < 0 || p.unit >= static_cast<int>(units_.size())) return;
  Unit& u = units_[p.unit];
  // Recorded before the listener is looked at, so the debugger shows the event even when nobody
  // listens.
  u.last = KindName(static_cast<int>(p.kind));
  switch (p.kind) {
    case Kind::Loaded:
      if (u.state != UnitState::Loading) return;
      u.state = UnitState::Ready;
      // ShowBanner came before the load was done, so the banner appears now; its revenue follows
      // in a later Pump, after OnAdLoaded.
      if (u.format == AdFormat::Banner && u.bannerVisible) {
        u.state = UnitState::Showing;
        ViewFor(AdFormat::Banner).Show();
        ++u.shows;
        Queue(0, Kind::Revenue, p.unit);
      }
      if (listener_) listener_->OnAdLoaded(u.format, u.id);
      return;
    case Kind::LoadFailed:
      // Idle before the callback, so the listener can retry from inside it.
      if (u.state == UnitState::Loading) u.state = UnitState::Idle;
      if (listener_) listener_->OnAdLoadFailed(u.format, u.id, p.error);
      return;
    // The other kinds changed the unit's state, if at all, when they were queued; only the report
    // is left.
    default:
      break;
  }
  if (!listener_) return;
  const AdInfo info = InfoOf(u);
  switch (p.kind) {
    case Kind::Displayed:
      listener_->OnAdDisplayed(info);
      break;
    case Kind::DisplayFailed:
      listener_->OnAdDisplayFailed(info, p.error);
      break;
    case Kind::Clicked:
      listener_->OnAdClicked(info);
      break;
    case Kind::Revenue:
      listener_->OnAdRevenuePaid(info);
      break;
    case Kind::Hidden:
      listener_->OnAdHidden(info);
      break;
    case Kind::Reward:
      listener_->OnRewardReceived(info);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- debugger

void SimulatedMediationSdk::ShowMediationDebugger() {
  if (!debugger_)
    debugger_ = std::make_unique<HouseAdView>(static_cast<HouseAdView::Listener&>(*this), settings_.debuggerPrefab);
  if (debugger_->Show()) RefreshDebugger();
}

bool SimulatedMediationSdk::IsMediationDebuggerShown() const { return debugger_ && debugger_->visible(); }

void SimulatedMediationSdk::CloseMediationDebugger() {
  if (debugger_) debugger_->Hide();
}

// Rebuilds the whole listing; Pump calls it only in frames that delivered something. A unit reads
// like "ready, loads 1, shows 0" with "last: loaded" below.
void SimulatedMediationSdk::RefreshDebugger() {
  if (!IsMediationDebuggerShown()) return;
  std::string s = "SDK: simulated, ";
  s += initialized_ ? "initialised" : initializing_ ? "initialising" : "not initialised";
  s += "\nConsent: ";
  s += consent_ ? "given" : "not given";
  s += "   Dialog state: " + std::to_string(settings_.consentDialogState);
  s += "\nCountry: " + settings_.countryCode + "   Network: " + settings_.networkName;
  if (units_.empty()) s += "\n\nNo ad units yet";
  for (const Unit& u : units_) {
    s += "\n\n";
    s += AdFormatName(u.format);
    s += "  " + u.id + "\n  " + StateName(u.state) + ", loads " + std::to_string(u.loads) + ", shows " +
         std::to_string(u.shows) + "\n  last: " + (u.last.empty() ? std::string("-") : u.last);
  }
  debugger_->SetLines(s);
}

}  // namespace engine
