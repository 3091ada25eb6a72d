#include "performance/PerformanceModel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

void report(TPerfErrors* errors, const QString& text)
{
    if (errors && !errors->contains(text))
        errors->append(text);
}

bool isFinite(double v)
{
    return std::isfinite(v);
}

// Sums of the queue's terms t_i = N! / (N - i)! * rho^i, i = 0..N, kept as
// a common scale exp(logScale) times the scaled sums, so that no term has to
// be representable on its own.
struct TermSums
{
    double logScale = 0; // log of the largest term
    double all = 0;      // sum of t_i / scale, i = 0..N
    double fromOne = 0;  // sum of t_i / scale, i = 1..N
};

bool queueSums(int N, double rho, TermSums& sums)
{
    if (!(rho >= 0) || !isFinite(rho))
        return false;
    if (N <= 0 || rho == 0) {
        sums = {0, 1, 0};
        return true;
    }
    // log t_i grows while (N - i + 1) * rho > 1 and falls after: find its peak first.
    double logTerm = 0;
    double peak = 0;
    for (int i = 1; i <= N; ++i) {
        logTerm += std::log(double(N - i + 1) * rho);
        peak = std::max(peak, logTerm);
    }
    double all = 1.0 * std::exp(-peak);
    double fromOne = 0;
    logTerm = 0;
    for (int i = 1; i <= N; ++i) {
        logTerm += std::log(double(N - i + 1) * rho);
        const double scaled = std::exp(logTerm - peak);
        all += scaled;
        fromOne += scaled;
    }
    sums = {peak, all, fromOne};
    return isFinite(all) && isFinite(fromOne) && all > 0;
}

} // namespace

double Fact(int n, TPerfErrors* errors)
{
    if (n >= 171) {
        report(errors, FactErrorText);
        return 1;
    }
    double f = 1;
    for (int k = 2; k <= n; ++k)
        f *= k;
    return f;
}

double A0(int i, int N, double rho, TPerfErrors* errors)
{
    // Fact(N) / Fact(N - i): the factors above max(N - i, 0) up to N.
    const int low = std::max(N - i, 0);
    double value;
    if (rho > 0) {
        double logValue = i * std::log(rho);
        for (int k = low + 1; k <= N; ++k)
            logValue += std::log(double(k));
        value = std::exp(logValue);
    } else {
        double ratio = 1;
        for (int k = low + 1; k <= N; ++k)
            ratio *= k;
        value = ratio * std::pow(rho, i);
    }
    if (!isFinite(value)) {
        report(errors, A0ErrorText);
        return 1;
    }
    return value;
}

double P0(int N, double rho, TPerfErrors* errors)
{
    TermSums sums;
    if (!queueSums(N, rho, sums)) {
        report(errors, P0ErrorText);
        return -1;
    }
    // 1 / sum of t_i; underflows to 0 when the terms are beyond the double range,
    // which is the correct limit.
    const double p0 = std::exp(-sums.logScale) / sums.all;
    if (!isFinite(p0)) {
        report(errors, P0ErrorText);
        return -1;
    }
    return p0;
}

double Ls(int N, double rho, TPerfErrors* errors)
{
    TermSums sums;
    if (!queueSums(N, rho, sums)) {
        report(errors, P0ErrorText);
        report(errors, LsErrorText);
        return -1;
    }
    // 1 - P0 taken as the share of the terms from i = 1, which keeps its
    // precision when P0 is close to 1.
    const double busy = sums.fromOne / sums.all;
    if (rho == 0) {
        report(errors, LsErrorText);
        return -1;
    }
    const double ls = N - busy / rho;
    if (!isFinite(ls)) {
        report(errors, LsErrorText);
        return -1;
    }
    return ls;
}

double Ws(int N, double rho, double lambda, TPerfErrors* errors)
{
    TPerfErrors own;
    const double ls = Ls(N, rho, &own);
    for (const QString& text : own)
        report(errors, text);
    if (!own.isEmpty()) {
        report(errors, WsErrorText);
        return -1;
    }
    const double divisor = (N - ls) * lambda / 60.0;
    const double ws = ls / divisor;
    if (divisor == 0 || !isFinite(ws)) {
        report(errors, WsErrorText);
        return -1;
    }
    return ws;
}

int BlocksFromPacketLength(int p)
{
    if (p <= 8)
        return 0;
    if (p <= 52)
        return 1;
    if (p <= 106)
        return 2;
    if (p <= 160)
        return 3;
    if (p <= 214)
        return 4;
    return 5;
}

int FrameBytes(int blocks, double packetLength)
{
    return static_cast<int>(std::trunc(39.0 * std::max(blocks, 1) + packetLength));
}

double AirTime(int frameBytes, double ways)
{
    return frameBytes * (10.0 / 19200.0) * ways;
}

namespace {

// A real-to-integer truncation that the original would reject when the value
// does not fit: reports false instead.
bool truncToInt64(double value, std::int64_t& out)
{
    const double t = std::trunc(value);
    if (!isFinite(t) || t >= 9.2e18 || t <= -9.2e18)
        return false;
    out = static_cast<std::int64_t>(t);
    return true;
}

} // namespace

TPerformanceResult EvaluatePerformance(const TPerformanceInputs& in,
                                       const TPerformanceLookup& lookup, TPerformanceCarry& carry)
{
    TPerformanceResult r;

    // 1. Packet length and ways; an index outside the lists keeps the last value.
    static constexpr double packetLengths[] = {8, 50, 100};
    if (in.PacketClass >= 0 && in.PacketClass < 3)
        carry.PacketLength = packetLengths[in.PacketClass];
    if (in.CommunicationMode == 0 || in.CommunicationMode == 1)
        carry.Ways = in.CommunicationMode + 1;
    r.PacketLength = carry.PacketLength;
    r.Ways = carry.Ways;

    const auto fail = [&r]() {
        r.Failed = true;
        return r;
    };
    if (!isFinite(in.DeviceCount) || !isFinite(in.ReadingsPerHour) ||
        !isFinite(in.BaseStationCount))
        return fail();

    // 3. Devices per base station, at least 1.
    if (in.BaseStationCount != 0)
        carry.DevicesPerBaseStation = std::trunc(in.DeviceCount) / in.BaseStationCount;
    if (carry.DevicesPerBaseStation < 1)
        carry.DevicesPerBaseStation = 1;
    const double dpb = carry.DevicesPerBaseStation;
    r.DevicesPerBaseStation = dpb;
    if (!isFinite(dpb))
        return fail();

    // 4, 5. Blocks and the table's capacity; the table stops at 13 devices and
    // the capacity decays slowly beyond.
    r.Blocks = BlocksFromPacketLength(static_cast<int>(std::trunc(r.PacketLength)));
    r.TableColumn = dpb > 13 ? 13 : static_cast<int>(std::trunc(dpb));
    r.Mu = lookup ? lookup(r.Blocks, r.TableColumn, static_cast<int>(std::trunc(r.Ways))) : -1;
    if (dpb > 13)
        r.Mu *= std::exp(-dpb / 600.0);

    // 6, 7.
    r.Lambda = in.ReadingsPerHour / 60.0;
    r.N = dpb >= double(INT_MAX) ? INT_MAX : static_cast<int>(std::trunc(dpb));
    if (r.Mu == 0 || !isFinite(r.Mu))
        return fail();
    r.Rho = r.Lambda / r.Mu;
    if (r.Rho >= 1)
        r.Rho = 1;

    // 8. Load in percent.
    if (!truncToInt64(r.Rho * dpb * 100, r.Load))
        return fail();

    // 9, 10. Duty cycle and the two statuses.
    r.FrameBytes = FrameBytes(r.Blocks, r.PacketLength);
    r.AirTime = AirTime(r.FrameBytes, r.Ways);
    r.BusySeconds = std::min(r.AirTime * r.Lambda * dpb, 60.0);
    r.DutyCycle = r.BusySeconds / 60.0 * 100.0;
    if (!isFinite(r.DutyCycle))
        return fail();
    r.ThroughputOutOfRange = r.Lambda * dpb > r.Mu;
    r.DutyCycleOutOfLimit = r.DutyCycle > 10;

    // 11. Range checks, first failure wins.
    const auto outOfRange = [&r](TRangeCheck check, const QString& message, double value,
                                 double low, double high) {
        if (value >= low && value <= high)
            return false;
        r.RangeCheck = check;
        r.RangeMessage = message;
        r.RangeBound = value > high ? high : low;
        return true;
    };
    if (outOfRange(rcDevices, DevicesRangeText, in.DeviceCount, 1, 2000) ||
        outOfRange(rcReadingsPerHour, ReadingsRangeText, in.ReadingsPerHour, 1, 1000) ||
        outOfRange(rcBaseStations, BaseStationsRangeText, in.BaseStationCount, 1, 16))
        return r;

    if (r.ThroughputOutOfRange)
        return r;

    // 12. Diagnostics.
    r.HasDiagnostics = true;
    r.P0 = P0(r.N, r.Rho, &r.Errors);
    r.Ls = Ls(r.N, r.Rho, &r.Errors);
    r.Ws = Ws(r.N, r.Rho, r.Lambda, &r.Errors);
    r.TotalReadingsPerMinute = r.Lambda * dpb;
    if (!truncToInt64(in.DeviceCount * in.ReadingsPerHour * r.Ways * r.PacketLength,
                      r.ThroughputCPH))
        return fail();
    r.ReadingsPerMinute = in.ReadingsPerHour * dpb / 60.0;

    // 13. Reaction time and its distribution. A failed Ws (-1) or a zero time
    // would give meaningless shares: the step fails instead.
    r.HasReaction = true;
    TPerfErrors wsErrors;
    const double w = Ws(r.N, r.Rho, r.Lambda, &wsErrors);
    for (const QString& text : wsErrors)
        report(&r.Errors, text);
    if (!wsErrors.isEmpty() || !(w > 0)) {
        r.ReactionFailed = true;
        return r;
    }
    r.ReactionTime = w + r.AirTime + 0.12;
    r.FastestShare = 1 - std::exp(-0.2 / w);
    r.SlowestShare = std::exp(-2.0 / w);
    r.AverageShare = 1 - r.FastestShare - r.SlowestShare;
    r.FastestPercent = static_cast<int>(std::trunc(100 * r.FastestShare));
    r.AveragePercent = static_cast<int>(std::trunc(100 * r.AverageShare));
    r.SlowestPercent = 100 - r.FastestPercent - r.AveragePercent;
    return r;
}

TPerformanceResult EvaluatePerformance(const TPerformanceInputs& inputs,
                                       const TPerformanceLookup& lookup)
{
    TPerformanceCarry carry;
    return EvaluatePerformance(inputs, lookup, carry);
}
