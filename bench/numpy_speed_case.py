#!/usr/bin/python3
"""The speed case of speed_case.etp written with numpy, as a student would: the same
explicit scheme, layers 0 and STEPS printed as the CSV that teplo-run prints
(step,t,i,x,u). No rounding of operands to 15 digits.
Usage: numpy_speed_case.py [N STEPS DT]   (20000 100 1e-7, the values of speed_case.etp)"""

import sys

from speed_case_problem import L, aa, b, f, initial, nodes, write

n, steps, dt = 20000, 100, 1e-7
if len(sys.argv) == 4:
    n, steps, dt = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
h = L / n
x = nodes(n)

u = initial(x)
t = 0.0
print("step,t,i,x,u")
write(0, t, x, u)
for step in range(1, steps + 1):
    t_new = t + dt
    new = u.copy()
    new[1:-1] = (u[1:-1] / dt + (u[:-2] + (u[2:] - 2 * u[1:-1])) * (aa / (h * h)) + f(x[1:-1], t_new)) / (1 / dt + b)
    new[0] = 0.6
    new[-1] = 0.6
    u = new
    t = t_new
write(steps, t, x, u)
