#pragma once
// Results of a modal form, with the values the program has always used: a form ends its modal
// run by setting one of them, and the caller compares against them.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
    mrClose = 11,
};

// How a form is shown by a launcher: a window of its own, or a tab of the main window.
enum TFormStyle : int { fsNormal = 0, fsMDIChild };
