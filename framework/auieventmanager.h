#pragma once

// Receives the events of interface elements, told apart by the id each was
// given at creation. A button sends only event 1: it was clicked.
class AUIEventManager {
  public:
    virtual ~AUIEventManager() = default;

    virtual void OnButtonEvent(int id, int event) = 0;
};
