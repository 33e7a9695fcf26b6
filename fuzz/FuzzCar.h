#pragma once
// CFuzzCar: the car of one input, taken from the process's fuzz workspace for as long as the
// object lives. Whatever the input did to the store is undone when it goes, so nothing of one
// input is left for the next, and memory taken during an input is given back by its end (the
// fuzzer counts what an input leaves behind as a possible leak, and runs it again to see).

class CCarStore;

class CFuzzCar final {
public:
    CFuzzCar();
    ~CFuzzCar();
    CFuzzCar(const CFuzzCar&) = delete;
    CFuzzCar& operator=(const CFuzzCar&) = delete;

    CCarStore& Store() { return m_store; }

private:
    CCarStore& m_store;
};
