#pragma once

// Told whenever the identifiers of a registry may have changed.
class ICryptographicLibraryWatcher {
 public:
  virtual ~ICryptographicLibraryWatcher() = default;
  virtual void IdentifiersChanged() = 0;
};
