using System;

namespace OxbelEngine
{
    // Float math over the class library's double-precision functions.
    public struct Mathf
    {
        public static float Sin(float f)
        {
            return (float)Math.Sin(f);
        }

        public static float Cos(float f)
        {
            return (float)Math.Cos(f);
        }

        public static float Asin(float f)
        {
            return (float)Math.Asin(f);
        }

        public static float Sqrt(float f)
        {
            return (float)Math.Sqrt(f);
        }

        public static float Pow(float f, float p)
        {
            return (float)Math.Pow(f, p);
        }

        public static float Abs(float f)
        {
            return Math.Abs(f);
        }

        public static int Abs(int value)
        {
            return Math.Abs(value);
        }

        // A NaN in either operand gives b.
        public static float Min(float a, float b)
        {
            return a < b ? a : b;
        }

        public static int Min(int a, int b)
        {
            return a < b ? a : b;
        }

        public static float Max(float a, float b)
        {
            return a > b ? a : b;
        }

        public static int Max(int a, int b)
        {
            return a > b ? a : b;
        }

        public static float Floor(float f)
        {
            return (float)Math.Floor(f);
        }

        // Halves go to the even neighbour: Round(2.5) is 2.
        public static float Round(float f)
        {
            return (float)Math.Round(f);
        }

        public static int FloorToInt(float f)
        {
            return (int)Math.Floor(f);
        }

        // min is tested first; min > max is not checked.
        public static float Clamp(float value, float min, float max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        public static int Clamp(int value, int min, int max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        public static float Clamp01(float value)
        {
            if (value < 0.0F)
                return 0.0F;
            if (value > 1.0F)
                return 1.0F;
            return value;
        }

        public static float Lerp(float a, float b, float t)
        {
            return a + (b - a) * Clamp01(t);
        }

        public static bool Approximately(float a, float b)
        {
            return Abs(b - a) < Max(1E-06F * Max(Abs(a), Abs(b)), 1.121039E-44F);
        }

        public static float SmoothDamp(float current, float target, ref float currentVelocity, float smoothTime)
        {
            return SmoothDamp(current, target, ref currentVelocity, smoothTime, float.PositiveInfinity, Time.deltaTime);
        }

        // A critically damped spring that never passes the target.
        public static float SmoothDamp(float current, float target, ref float currentVelocity, float smoothTime,
                                       float maxSpeed, float deltaTime)
        {
            smoothTime = Max(0.0001F, smoothTime);
            float omega = 2.0F / smoothTime;
            float x = omega * deltaTime;
            float decay = 1.0F / (1.0F + x + 0.48F * x * x + 0.235F * x * x * x);
            float change = current - target;
            float previousTarget = target;
            float maxChange = maxSpeed * smoothTime;
            change = Clamp(change, -maxChange, maxChange);
            target = current - change;
            float temp = (currentVelocity + omega * change) * deltaTime;
            currentVelocity = (currentVelocity - omega * temp) * decay;
            float output = target + (change + temp) * decay;
            if (previousTarget - current > 0.0F == output > previousTarget)
            {
                output = previousTarget;
                currentVelocity = (output - previousTarget) / deltaTime;
            }
            return output;
        }

        public static float SmoothDampAngle(float current, float target, ref float currentVelocity, float smoothTime)
        {
            return SmoothDampAngle(current, target, ref currentVelocity, smoothTime, float.PositiveInfinity,
                                   Time.deltaTime);
        }

        public static float SmoothDampAngle(float current, float target, ref float currentVelocity, float smoothTime,
                                            float maxSpeed, float deltaTime)
        {
            target = current + DeltaAngle(current, target);
            return SmoothDamp(current, target, ref currentVelocity, smoothTime, maxSpeed, deltaTime);
        }

        public static float Repeat(float t, float length)
        {
            return t - Floor(t / length) * length;
        }

        // The shortest signed difference in degrees: DeltaAngle(350, 10) is 20.
        public static float DeltaAngle(float current, float target)
        {
            float delta = Repeat(target - current, 360.0F);
            if (delta > 180.0F)
                delta -= 360.0F;
            return delta;
        }
    }
}
