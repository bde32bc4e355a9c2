// What a node that is not a regular file is, in the words a message uses:
// "a folder", "a named pipe", "a device", "a socket".
#pragma once

#include <QString>

#include <sys/types.h>

QString fileKindName(mode_t mode);
