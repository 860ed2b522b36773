// Identity of two COM objects: both are asked for IUnknown and the answers compared. Two nulls are the same.
#pragma once

#include <unknwn.h>

bool IsSameObject(IUnknown* a, IUnknown* b);
