#pragma once
// AdsManager: the game's advert requests. The screens ask here for a full-screen (interstitial) or a
// rewarded advert; the advert service that talks to the mediation network sits behind it and is
// plugged in with SetService.
//
// Until a service is plugged in, the wrapper answers as the service does when no ad unit is set up:
// an interstitial request runs its action at once, a rewarded request reports no reward, so its action
// never runs (an upgrade bought "for an advert" is not granted).
//
// Pause/Resume stop and restart the game around an advert where the platform does not do it for us
// (pauseAroundAdverts; off on every platform this game builds for today).
//
// The wrapper lives in the core folder so that every screen can reach it (the economy's upgrade panel
// and the result screen); it knows nothing of how adverts are shown.
//
// Does NOT: pace interstitials, keep state between requests (each request owns its callback until the
// service calls it), or log.
#include <functional>

namespace farshot {

class AdsManager {
 public:
  using Action = std::function<void()>;

  // The advert service behind the wrapper. Callbacks come on the frame loop, once per request.
  class Service {
   public:
    virtual ~Service() = default;
    // done runs when the request is over, whether or not an advert was shown.
    virtual void ShowInterstitial(std::function<void()> done) = 0;
    // done hears whether the reward was earned.
    virtual void ShowRewarded(std::function<void(bool earned)> done) = 0;
  };

  // Plugs a service in (null: none; the owner unplugs it before it goes).
  static void SetService(Service* service);
  static Service* service();

  // Asks for an interstitial; action (may be empty) runs when the request is over.
  static void ShowInterstitial(Action action);
  // Asks for a rewarded advert; action runs only if the reward was earned.
  static void ShowRewarded(Action action);

  // Time scale 0 and the sound paused; Resume: time scale 1 and the sound back.
  static void Pause();
  static void Resume();

  // Whether the requests pause the game themselves around the advert.
  static inline bool pauseAroundAdverts = false;
};

}  // namespace farshot
