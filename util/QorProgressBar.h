#pragma once
// A progress bar placed in a window that is not a form of the program's own (a message box):
// it takes the window's first progress bar when there is one, else makes one, and sets range,
// step, position and colours on it. Whoever makes the object frees it before or with the
// window; the bar goes with the object, also a bar that was found rather than made.
#include "platform/win/WinHandles.h"

#include <cstdint>

class QProgressBar;

enum TProgressBarOrientation { pbHorizontal, pbVertical };

class TProgress
{
public:
    // The position is in the parent's client coordinates; a height of 0 takes the height of a
    // scroll-bar arrow. When parentHandle is no window, a message box says the bar could not be
    // made and the object keeps no bar: its setters then only keep their values.
    TProgress(win::HWND parentHandle, int nLeft, int nTop, int nWidth, int nHeight);
    ~TProgress();
    TProgress(const TProgress &) = delete;
    TProgress &operator=(const TProgress &) = delete;

    win::HWND Handle() const { return FHandle; }
    void SetHandle(win::HWND value) { FHandle = value; }

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    void SetMin(int value) { SetRange(value, FMax); }
    void SetMax(int value) { SetRange(FMin, value); }
    // Throws qor::Error "TProgress property out of range" when max < min.
    void SetRange(int min, int max);

    // The bar's position while it has a bar, else the value kept.
    int Position() const;
    void SetPosition(int value);

    int Step() const { return FStep; }
    void SetStep(int value);

    std::uint32_t Backcolor() const { return FBackcolor; }
    std::uint32_t Barcolor() const { return FBarcolor; }
    void SetBackcolor(std::uint32_t colorRef);
    void SetBarcolor(std::uint32_t colorRef);

    TProgressBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TProgressBarOrientation value);

private:
    QProgressBar *bar() const;

    std::uint32_t FBackcolor = 0;
    std::uint32_t FBarcolor = 0;
    win::HWND FHandle = 0;
    int FMax = 0;
    int FMin = 0;
    TProgressBarOrientation FOrientation = pbHorizontal;
    int FPosition = 0;
    int FStep = 0;
};
