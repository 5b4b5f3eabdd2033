-- The offal line (8), whose orders go to the internal market only, also
-- prints the production-line box label: a weighing there prints both the
-- destination's label and the line's, which is what the demo's smoke road
-- shows.
UPDATE kavro_pcp.linha_producao
   SET id_layout_etq_entrada_desossa = 1,
       localiza_op_said_prod_codbarra = 1
 WHERE id_linha_producao = 8;
