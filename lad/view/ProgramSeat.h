// The program value and the .cli file the view and the shell use: lad/program's CLadProgram, CliDocFields,
// OpenCliFile, SaveCliFile and CliReadMessage.
#pragma once

#include "lad/program/CliFile.h"
#include "lad/program/LadProgram.h"
