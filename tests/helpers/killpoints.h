// Stops the process with SIGKILL at a chosen write to the disk: the crash drill's kill points.
#pragma once

// Starts counting the writes of the operation under test. TALLOWBY_KILL_AT=n kills the process
// just before its n-th write event (a write, a sync, a truncation, a rename or a removal of a
// file; 1-based; one more than the events is the moment the operation returned).
// TALLOWBY_KILL_BYTES=b kills it once b bytes have reached files (a write that
// crosses b is cut there, as a kill inside the system call would cut it).
void armKillPoints();
void disarmKillPoints();

// What the operation wrote while armed: write events and bytes.
long killPointEvents();
long long killPointBytes();
