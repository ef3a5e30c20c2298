/*
 * Links components by ownership and by mutual destruction notices. Both kinds of link are recorded
 * on each side, so whichever component goes first can take itself out of the other's lists.
 */
#include "cipher/registry/Component.h"

#include <algorithm>

namespace {

void Remove(std::vector<TComponent*>& List, TComponent* Item) { std::erase(List, Item); }

}  // namespace

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
  if (FOwner != nullptr) FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
  // Subscribers are told first, while the owned components still exist; each of those then removes
  // itself from FComponents as it is deleted, which ends the loop.
  NotifyDestruction();
  while (!FComponents.empty()) delete FComponents.back();
  if (FOwner != nullptr) Remove(FOwner->FComponents, this);
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent == this) return;
  if (std::ranges::find(FFreeNotifies, AComponent) == FFreeNotifies.end()) FFreeNotifies.push_back(AComponent);
  if (std::ranges::find(AComponent->FFreeNotifies, this) == AComponent->FFreeNotifies.end())
    AComponent->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr) return;
  Remove(FFreeNotifies, AComponent);
  Remove(AComponent->FFreeNotifies, this);
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::NotifyDestruction() {
  while (!FFreeNotifies.empty()) {
    TComponent* Subscriber = FFreeNotifies.back();
    // Both sides are unlinked before the call, so Notification may change the list without
    // upsetting the loop.
    FFreeNotifies.pop_back();
    Remove(Subscriber->FFreeNotifies, this);
    Subscriber->Notification(this, TOperation::opRemove);
  }
}
