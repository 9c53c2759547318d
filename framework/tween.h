#pragma once

#include <memory>

// An easing curve: the value at elapsed time t of a run from b that changes
// by c over duration d. Calls keep no state, so one of each serves everybody.
class TweenEquationCall {
  public:
    virtual ~TweenEquationCall() = default;
    virtual float Compute(float t, float b, float c, float d) const = 0;
};

class TweenEquationCallCubicEaseIn : public TweenEquationCall {
  public:
    float Compute(float t, float b, float c, float d) const override;
};

class TweenEquationCallCubicEaseOut : public TweenEquationCall {
  public:
    float Compute(float t, float b, float c, float d) const override;
};

class TweenEquationCallCubicEaseInOut : public TweenEquationCall {
  public:
    float Compute(float t, float b, float c, float d) const override;
};

// A family of easing curves.
class TweenEquation {
  public:
    virtual ~TweenEquation() = default;

    std::shared_ptr<const TweenEquationCall> easeIn;
    std::shared_ptr<const TweenEquationCall> easeOut;
    std::shared_ptr<const TweenEquationCall> easeInOut;
};

class TweenEquationCubic : public TweenEquation {
  public:
    TweenEquationCubic();

    // The one process-wide instance. Its calls are stateless, so sharing it
    // needs no reset between games or tests.
    static const TweenEquationCubic& Shared();
};

// Moves one value from a begin value to a finish value over a duration,
// measured on the game clock rather than counted in updates, so an update
// that comes late catches up at once; the game clock moves by ticks, so the
// run takes the same ticks on any machine.
class Tween {
  public:
    virtual ~Tween() = default;

    virtual bool IsRunning() const { return running; }
    virtual void SetValues(float beginValue, float finishValue);
    virtual void Stop();
    virtual void SetDuration(int ms);
    virtual void UpdateValue();
    virtual void Rewind();
    virtual void Start();
    virtual void ContinueTo(float finishValue, int ms);
    virtual void Update();
    virtual float Value() const { return value; }
    // The value a frame shows: between the one before the last tick's
    // update and Value(), at the frame's phase, when that update was in the
    // last tick; Value() otherwise.
    float Drawn() const;
    virtual void SetEquation(std::shared_ptr<const TweenEquationCall> call);
    virtual void StartTween(float beginValue, float finishValue, int ms,
                            std::shared_ptr<const TweenEquationCall> call);

    bool running = false;
    int time = 0;
    int startTime = 0;
    int duration = 0;
    bool loop = false;
    bool yoyo = false;
    int count = 0;
    float begin = 0;
    float change = 0;
    float value = 0;
    std::shared_ptr<const TweenEquationCall> equation;

  private:
    float tickStartValue_ = 0;
    int tickStartCount_ = -1;
};
