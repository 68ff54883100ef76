"""What numpy_speed_case.py and scipy_banded_case.py share: the problem of speed_case.etp
(a² = 1, b = 1, L = 10, c = 0,5, both ends at 0,6) on n intervals, its source and initial layer,
and a layer printed as the CSV that teplo-run prints (step,t,i,x,u)."""

import sys

import numpy as np

aa, b, L = 1.0, 1.0, 10.0
c = 0.5


def nodes(n):
    """x = i·h at the n + 1 nodes."""
    return np.arange(n + 1) * (L / n)


def f2(s):
    """The hill: 2(s+1)^2, 1-2s^2, 2(s-1)^2 on (-1,1), 0 outside."""
    return np.where((s <= -1) | (s >= 1), 0.0,
                    np.where(s < -0.5, 2 * (s + 1) ** 2,
                             np.where(s <= 0.5, 1 - 2 * s ** 2, 2 * (s - 1) ** 2)))


def f(x, t):
    return c * np.sin(x) * np.exp(-t) + x ** 2 / L


def initial(x):
    return f2(x / L * 2 - 1)


def write(step, t, x, u):
    n = len(x) - 1
    i = np.arange(n + 1)
    table = np.column_stack([np.full(n + 1, step), np.full(n + 1, t), i, x, u])
    np.savetxt(sys.stdout, table, delimiter=",", fmt=["%d", "%.17g", "%d", "%.17g", "%.17g"])
