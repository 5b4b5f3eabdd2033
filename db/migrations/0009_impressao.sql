-- Template labels: finished printer code stored with a layout for each
-- printer resolution, filled from the layout's data query.  The layout
-- engine's migration may add the same columns; both use IF NOT EXISTS.
ALTER TABLE kavro_ven.layout_exp
    ADD COLUMN IF NOT EXISTS sql                     text,
    ADD COLUMN IF NOT EXISTS novo_layout             smallint,
    ADD COLUMN IF NOT EXISTS layout_etiqueta         text,
    ADD COLUMN IF NOT EXISTS layout_etiqueta_300dpi  text,
    ADD COLUMN IF NOT EXISTS layout_etiqueta_600dpi  text;
