// Starts one Java VM inside the test process (the first time it is asked for) with the compiled stand-in classes on
// its class path. A process can hold only one VM, and it is never torn down: the process ends with it. Null when the
// VM would not start. The answer is a `JavaVM*`, untyped as JniJavaCaller takes it: only TestJvm.cpp sees the JNI.
#pragma once

void* TestJvm();
