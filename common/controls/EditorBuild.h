// Which editor the shared controls serve. Both editors link the same code; the few rules in which they differ
// (template and control ids, MU operands, prompts, typing details) are chosen by this value at run time.
#pragma once

enum class EditorBuild { Lad, Fbd };
