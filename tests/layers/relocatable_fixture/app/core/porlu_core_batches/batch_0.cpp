// Generated: a batch of porlu_core's sources.
#include "../../../app/core/x.cpp"
#include "/fixture/app/core/y.cpp"
