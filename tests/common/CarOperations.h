#pragma once
// Test helper: each car store operation that writes, run on a FaultyCar, for the tests that
// make the disk fail under them. Each answers whether the store said it was done.

#include "common/FaultyCar.h"

#include <functional>
#include <string>
#include <vector>

struct CarOperation {
    const char* name;
    std::function<bool(FaultyCar&)> run;
};

// Those of the names given (a name that is not one fails the test), every one without names.
std::vector<CarOperation> CarOperations(const std::vector<std::string>& names = {});
