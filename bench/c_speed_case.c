/* The speed case of speed_case.etp as a hand-written C loop: the same explicit scheme,
 * sin, exp and pow taken at every node, no rounding of operands to 15 digits; layers 0
 * and STEPS printed as the CSV that teplo-run prints (step,t,i,x,u).
 * Usage: c_speed_case N STEPS DT */

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

static double Hill(double s)
{
    if (!(s > -1 && s < 1))
        return 0;
    if (s < -0.5)
        return 2 * (s + 1) * (s + 1);
    if (s <= 0.5)
        return 1 - 2 * s * s;
    return 2 * (s - 1) * (s - 1);
}

static void Write(long step, double t, const double* u, long n, double h)
{
    for (long i = 0; i <= n; ++i)
        printf("%ld,%.17g,%ld,%.17g,%.17g\n", step, t, i, (double)i * h, u[i]);
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: %s N STEPS DT\n", argv[0]);
        return 2;
    }
    const long n = atol(argv[1]), steps = atol(argv[2]);
    const double dt = atof(argv[3]);
    const double aa = 1, b = 1, L = 10, c = 0.5, h = L / n;
    double* u = malloc(sizeof(double) * (size_t)(n + 1));
    double* next = malloc(sizeof(double) * (size_t)(n + 1));
    if (!u || !next)
        return 1;
    for (long i = 0; i <= n; ++i)
        u[i] = Hill((double)i * h / L * 2 - 1);
    double t = 0;
    printf("step,t,i,x,u\n");
    Write(0, t, u, n, h);
    for (long step = 1; step <= steps; ++step) {
        const double tNew = t + dt;
        for (long i = 1; i < n; ++i) {
            const double x = (double)i * h;
            const double f = c * sin(x) * exp(-tNew) + pow(x, 2) / L;
            next[i] = (u[i] / dt + (u[i - 1] + (u[i + 1] - 2 * u[i])) * (aa / (h * h)) + f) / (1 / dt + b);
        }
        next[0] = 0.6;
        next[n] = 0.6;
        double* old = u;
        u = next;
        next = old;
        t = tNew;
    }
    Write(steps, t, u, n, h);
    free(u);
    free(next);
    return 0;
}
