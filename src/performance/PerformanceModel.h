#pragma once

// The performance model: the devices served by one base station form a finite
// population of sources queuing for one server (the machine-repair queue),
// whose capacity comes from the performance table of measured values.
//
// EvaluatePerformance works on plain numbers and a table lookup and returns a
// record of every figure, status and message, so the dialog only displays it.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Message texts.
inline const QString PerformanceCaption = QStringLiteral("KESTA");
inline const QString FactErrorText = QStringLiteral("Error evaluating performance ( code : Fact )");
inline const QString A0ErrorText = QStringLiteral("Error evaluating performance ( code : A0 )");
inline const QString P0ErrorText = QStringLiteral(" Error Evaluating Performance ( code : P0 ). ");
inline const QString LsErrorText = QStringLiteral(" Error Evaluating Performance ( code : Ls ). ");
inline const QString WsErrorText = QStringLiteral(" Error Evaluating Performance ( code : Ws ). ");
inline const QString DevicesRangeText =
    QStringLiteral("You cannot have less than 1 and more than 2000 devices.");
inline const QString ReadingsRangeText =
    QStringLiteral("You cannot have less than 1 and more than 1000 readings per hour per device.");
inline const QString BaseStationsRangeText =
    QStringLiteral("You cannot have less than 1 base station and more than 16 base station.");

// Where a queue function puts the text of a failure; may be null.
using TPerfErrors = QStringList;

// n! (1 for n <= 0). Beyond the double range (n >= 171) the result is 1 and
// FactErrorText is reported (a diagnostics-only message).
double Fact(int n, TPerfErrors* errors = nullptr);

// N! / (N - i)! * rho^i, the i-th term of the queue's state probabilities,
// computed as a product of ratios so that it does not depend on N! being
// representable. A term beyond the double range gives 1 and reports A0ErrorText
// (diagnostics only).
double A0(int i, int N, double rho, TPerfErrors* errors = nullptr);

// Probability that no device waits: 1 / (1 + sum of A0(i) for i = 1..N).
// The sum is taken in log space, so N up to 2000 gives finite figures even
// where single terms overflow. A failing computation reports P0ErrorText and
// gives -1.
double P0(int N, double rho, TPerfErrors* errors = nullptr);

// Mean number of devices in the system: N - (1 - P0) / rho; -1 on failure.
double Ls(int N, double rho, TPerfErrors* errors = nullptr);

// Mean time in the system in seconds: Ls / ((N - Ls) * lambda / 60) with
// lambda in readings per minute; -1 on failure.
double Ws(int N, double rho, double lambda, TPerfErrors* errors = nullptr);

// Radio blocks of a reading of p bytes.
int BlocksFromPacketLength(int p);
// Bytes on air for one reading: 39 bytes of framing per block, at least one block.
int FrameBytes(int blocks, double packetLength);
// Seconds on air at 19200 bit/s and 10 bits per byte; two-way sends twice.
double AirTime(int frameBytes, double ways);

// The lookup of the performance table: capacity in readings per minute, or -1.
using TPerformanceLookup = std::function<double(int blocks, int devicesColumn, int ways)>;

struct TPerformanceInputs
{
    int PacketClass = 0;       // 0 small, 1 medium, 2 long
    int CommunicationMode = 0; // 0 one way, 1 two way
    double DeviceCount = 2;
    double ReadingsPerHour = 60;
    double BaseStationCount = 1;
};

// Values an evaluation keeps from the one before when its inputs do not set
// them (a packet class or mode outside the lists, zero base stations).
struct TPerformanceCarry
{
    double PacketLength = 0;
    double Ways = 0;
    double DevicesPerBaseStation = 0;
};

enum TRangeCheck
{
    rcNone,
    rcDevices,
    rcReadingsPerHour,
    rcBaseStations
};

struct TPerformanceResult
{
    // Working values.
    double PacketLength = 0;
    double Ways = 0;
    double DevicesPerBaseStation = 0;
    int Blocks = 0;
    int TableColumn = 0; // the devices column read from the table
    double Mu = 0;
    double Lambda = 0;
    int N = 0;
    double Rho = 0;
    int FrameBytes = 0;
    double AirTime = 0;

    // Load and duty cycle (always computed unless Failed).
    std::int64_t Load = 0; // percent; a gauge shows values above 100 as full
    double BusySeconds = 0;
    double DutyCycle = 0; // percent
    bool ThroughputOutOfRange = false;
    bool DutyCycleOutOfLimit = false;

    // The first failing range check; the dialog warns, writes the bound into
    // the offending edit and re-evaluates. Nothing below is computed then.
    TRangeCheck RangeCheck = rcNone;
    QString RangeMessage;
    double RangeBound = 0;

    // Diagnostics (all inputs in range, throughput in range).
    bool HasDiagnostics = false;
    double P0 = 0;
    double Ls = 0;
    double Ws = 0;
    double TotalReadingsPerMinute = 0; // Lambda x devices per base station
    std::int64_t ThroughputCPH = 0;    // characters per hour of the whole system
    double ReadingsPerMinute = 0;      // of one base station

    // Reaction time (all inputs in range, throughput in range).
    bool HasReaction = false;
    bool ReactionFailed = false; // the dialog shows "-----"
    double ReactionTime = 0;
    double FastestShare = 0;
    double AverageShare = 0;
    double SlowestShare = 0;
    // The three reaction gauges: truncated percentages, the slowest taking
    // what is left so that they add up to 100.
    int FastestPercent = 0;
    int AveragePercent = 0;
    int SlowestPercent = 0;

    // A computation failed outside the reaction-time step: the evaluation
    // stopped there and OK is disabled until the next successful one.
    bool Failed = false;

    // Texts of the queue functions' failures, shown as error boxes.
    QStringList Errors;
};

TPerformanceResult EvaluatePerformance(const TPerformanceInputs& inputs,
                                       const TPerformanceLookup& lookup, TPerformanceCarry& carry);
TPerformanceResult EvaluatePerformance(const TPerformanceInputs& inputs,
                                       const TPerformanceLookup& lookup);
