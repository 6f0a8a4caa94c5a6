"""The simulated scan, run through the window's own menus, dialogs and timer."""
import numpy
import pytest

import lumo


def scan(**kw):
    args = dict(start_nm=690, end_nm=698, points=200, duration_s=50, seed=1)
    args.update(kw)
    return lumo.simulate_scan(kw.pop("sample", "rubi"), **{k: v for k, v in args.items()
                                                           if k != "sample"})


def test_the_same_sample_range_count_and_seed_give_the_same_points():
    first = scan(pressure_gpa=2.5)
    assert first.intensity.tobytes() == scan(pressure_gpa=2.5).intensity.tobytes()
    assert first.intensity.tobytes() != scan(pressure_gpa=2.6).intensity.tobytes()
    assert first.intensity.tobytes() != scan(pressure_gpa=2.5, seed=2).intensity.tobytes()


def test_the_scan_carries_what_condiciones_wrote():
    s = scan(points=300, duration_s=66)
    assert len(s) == 300 and (s.start_nm, s.end_nm) == (690, 698)
    assert s.texts["scan_range"] == "690 nm - 698 nm"
    assert s.texts["scan_time"] == "66 s"
    assert (s.duration, s.interval) == (66, 200)


@pytest.mark.parametrize("sample,line_nm,kw", [
    ("rubi", 694.25, dict(start_nm=690, end_nm=698, points=800, duration_s=200)),
    ("rubi", 694.25 * (1 + 7.665 * 10 / 1904) ** (1 / 7.665),
     dict(start_nm=690, end_nm=698, points=800, duration_s=200, pressure_gpa=10)),
    ("neon", 703.2413, dict(start_nm=700, end_nm=706, points=600, duration_s=150)),
])
def test_the_highest_point_is_where_the_line_is(sample, line_nm, kw):
    s = lumo.simulate_scan(sample, **kw)
    step = (kw["end_nm"] - kw["start_nm"]) / kw["points"]
    assert abs(s.wavelength[numpy.argmax(s.intensity)] - line_nm) <= step + 1e-9


def test_a_film_in_double_mode_is_its_transmittance():
    s = lumo.simulate_scan("capa", start_nm=950, end_nm=1450, points=400, duration_s=100,
                           thickness_um=5, index=3.5, double_mode=True)
    assert 0 < s.intensity.min() and s.intensity.max() < 1.05


@pytest.mark.parametrize("kw,number", [
    (dict(points=6000), 5),           # "Número de puntos" refuses it
    (dict(duration_s=0.5), 5),        # an interval the timer cannot take
    (dict(sample="oro"), 5),          # no such sample
    (dict(pressure_gpa=200), 5),      # beyond the scale's 0..150 GPa
])
def test_what_the_window_refuses_raises(kw, number):
    with pytest.raises(lumo.RunError) as raised:
        scan(**kw)
    assert raised.value.number == number
    assert raised.value.message
