// The toolbars of both editors take their buttons' states from the commands' update handlers at idle time,
// which the window loop reaches only after input. A Read, a Write or a lost link ends on a timer tick, with no
// input after it: the view that sees such a tick change what its commands follow updates the bars at once.
#pragma once

// Runs the application's first idle round now: every control bar asks the command routing for its buttons'
// states, as a menu does when it opens.
void UpdateCommandBarsNow();
