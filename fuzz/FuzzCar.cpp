/*
 * Ties the workspace's car to an object's lifetime; taking a second car ends the first one's
 * store.
 */
#include "fuzz/FuzzCar.h"

#include "fuzz/FuzzWorkspace.h"

CFuzzCar::CFuzzCar() : m_store(CFuzzWorkspace::Instance().TakeCar()) {}

CFuzzCar::~CFuzzCar() {
    CFuzzWorkspace::Instance().ReleaseCar();
}
