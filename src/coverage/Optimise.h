#pragma once

// The measuring-bitmap form of the covered areas: every figure painted into an
// 8-bit bitmap of the plan and counted pixel by pixel. The plan model counts
// spans instead (CoveredPixelArea); this form is the reference the benchmark
// and the tests hold it against.

class TPlanModel;

bool BitmapCoveredPixelArea(TPlanModel& model, double& inner, double& outer, double& overlap);
