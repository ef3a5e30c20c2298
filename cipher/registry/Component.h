#pragma once
#include <vector>

enum class TOperation { opInsert, opRemove };

// Owner and destruction notifications between components. An owner frees the components it
// owns; a component subscribed with FreeNotification is told when the other is destroyed.
class TComponent {
 public:
  explicit TComponent(TComponent* AOwner = nullptr);
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  virtual ~TComponent();

  TComponent* Owner() const { return FOwner; }
  // AComponent's Notification(this, opRemove) runs when this component is destroyed.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

 protected:
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Tells every subscriber now; derived destructors call it while their members still live.
  void NotifyDestruction();

 private:
  void Unlink(TComponent* AComponent);

  TComponent* FOwner;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
};
