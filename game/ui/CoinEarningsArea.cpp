/*
 * Plays a coin payout. The event that matches isHeadshotCoinArea leads to Pay, which credits the
 * wallet and starts two coroutines: CountUpCR raises the shown number, and SpawnCR starts a
 * FlightCR per coin. Each flight works on its own slot of flights_, so overlapping flights share
 * only the flying_ and landed_ counters.
 */
#include "game/ui/CoinEarningsArea.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/input/CanvasRatio.h"

namespace farshot {

using engine::Vec3;

void CoinEarningsArea::Awake() {
  EventManager::onLevelCoinEarningsAnimate.Add(this, &CoinEarningsArea::onLevelCoinEarningsAnimate);
  EventManager::onHeadshotCoinEarningsAnimate.Add(this, &CoinEarningsArea::onHeadshotCoinEarningsAnimate);
  subscribed_ = true;
  // The coins are made as the panel first opens, so that the payout's frames make none.
  for (Flight& f : flights_)
    if (!f.coin && coinImagePrefab) {
      f.coin = engine::Ref<engine::GameObject>(engine::Prefab::Instantiate(*coinImagePrefab, &transform()));
      if (f.coin) f.coin->SetActive(false);
    }
  // The subscriptions stay in place while the object is hidden, which is how a payout event can
  // reach it and Pay can show it again.
  gameObject().SetActive(false);
}

void CoinEarningsArea::OnDestroy() {
  // The flag limits removal to an object whose Awake has run, and to one time.
  if (!subscribed_) return;
  subscribed_ = false;
  EventManager::onLevelCoinEarningsAnimate.Remove(this, &CoinEarningsArea::onLevelCoinEarningsAnimate);
  EventManager::onHeadshotCoinEarningsAnimate.Remove(this, &CoinEarningsArea::onHeadshotCoinEarningsAnimate);
}

void CoinEarningsArea::onLevelCoinEarningsAnimate(int delta) {
  if (!isHeadshotCoinArea) Pay(delta);
}
void CoinEarningsArea::onHeadshotCoinEarningsAnimate(int delta) {
  if (isHeadshotCoinArea) Pay(delta);
}

void CoinEarningsArea::Pay(int amount) {
  gameObject().SetActive(true);
  // The wallet is raised before the coroutines start, because each landing coin reports the wallet
  // and that total has to include this amount.
  UpgradeManager::Wallet(UpgradeManager::Wallet() + amount);
  StartCoroutine(CountUpCR(amount));
  StartCoroutine(SpawnCR());
}

engine::Routine CoinEarningsArea::CountUpCR(int amount) {
  while (cache < amount) {
    const float dt = engine::Time::deltaTime();
    // The steady step makes sure the count arrives, as the Lerp alone only closes a share of the
    // gap and the truncated value could stay one short. With amount 100 and dt 0.02, the first
    // frame goes from 0 to 0.6, then adds a tenth of the remaining 99.4 to reach 10.54, shown as
    // 10.
    cache2 = engine::MoveTowards(cache2, static_cast<float>(amount), 30.0f * dt);
    cache2 = engine::Lerp(cache2, static_cast<float>(amount), 5.0f * dt);
    cache = static_cast<int>(cache2);
    if (earnedCoinText) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%d", cache);
      earnedCoinText->text = buf;  // short enough to live inside the string: no allocation
    }
    co_await engine::NextFrame();
  }
}

engine::Routine CoinEarningsArea::SpawnCR() {
  for (int i = 0; i < kCoins; ++i) {
    Flight& f = flights_[static_cast<size_t>(i)];
    // Makes the coin only if its slot is still empty, so later payouts reuse the same objects.
    if (!f.coin && coinImagePrefab)
      f.coin = engine::Ref<engine::GameObject>(engine::Prefab::Instantiate(*coinImagePrefab, &transform()));
    if (f.coin) {
      f.coin->SetActive(true);
      StartCoroutine(FlightCR(i));
    }
    co_await engine::NextFrame();
  }
}

engine::Routine CoinEarningsArea::FlightCR(int index) {
  // The slots live in a fixed array, so this reference stays valid across the waits below for as
  // long as the component exists.
  Flight& f = flights_[static_cast<size_t>(index)];
  engine::GameObject* coin = f.coin.get();
  engine::RectTransform* rt = coin ? coin->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) co_return;
  ++flying_;
  const float s = engine::Random::Range(0.8f, 1.2f);
  f.targetScale = Vec3(s);
  f.scale = Vec3(0.0f);
  f.elapsed = 0;
  coin->transform().SetLocalScale(f.scale);
  // A reused coin still sits where it last landed, so it goes back to its anchor before
  // screenPosition is read as the start.
  rt->anchoredPosition = engine::Vec2(0.0f);
  // The scatter and the rise are reference units; the ratios turn them into pixels.
  const int dx = engine::Random::Range(-200, 200);
  const int dy = engine::Random::Range(0, 200);
  engine::Vec2 start = rt->screenPosition();
  f.position = Vec3(start.x + dx / CanvasRatio::ratioX, start.y + dy / CanvasRatio::ratioY, 0.0f);
  rt->SetScreenPosition(engine::Vec2(f.position));
  // The rise grows with the coin's random size: 0.8 gives 96 reference units and 1.2 gives 144.
  f.risePoint = f.position + Vec3(0.0f, 1.0f, 0.0f) * (s * 120.0f / CanvasRatio::ratioY);
  // The target is read once, so a flight does not follow it if it moves. Without coinLerpPos the
  // coin is already at its destination and lands on the first check.
  f.destination = coinLerpPos ? Vec3(coinLerpPos->screenPosition(), 0.0f) : f.position;

  while (true) {
    Vec3 d = f.position - f.destination;
    // Compares the squared distance, so a coin lands once it is within one pixel.
    if (glm::dot(d, d) <= 1.0f) {
      coin->SetActive(false);
      --flying_;
      ++landed_;
      EventManager::Fire_onCoinFinalAnimate(UpgradeManager::Wallet());
      co_return;
    }
    const float dt = engine::Time::deltaTime();
    f.elapsed += dt;
    // The first second belongs to the rise. Clamp01 keeps a long frame from overshooting: at dt
    // 0.25 the growth factor 3.75 becomes 1, which lands exactly on the target size.
    if (f.elapsed < 1.0f) {
      // Grows and drifts up to the rise point.
      f.scale += (f.targetScale - f.scale) * engine::Clamp01(15.0f * dt);
      f.position += (f.risePoint - f.position) * engine::Clamp01(5.0f * dt);
    } else {
      // Shrinks slowly and flies home.
      f.scale += (Vec3(0.0f) - f.scale) * engine::Clamp01(dt);
      f.position += (f.destination - f.position) * engine::Clamp01(10.0f * dt);
      // The proportional step above slows down as the gap closes; this adds a steady 10 pixels a
      // second so that the coin does arrive.
      f.position = engine::MoveTowards(f.position, f.destination, 10.0f * dt);
    }
    coin->transform().SetLocalScale(f.scale);
    rt->SetScreenPosition(engine::Vec2(f.position));
    co_await engine::NextFrame();
  }
}

}  // namespace farshot
